// The attribute digits of plan elements (PlanElem fields 6 to 8), decoded and encoded in one
// place for the views, mirroring, the fittings editor, the plot renderer and the exports.
#pragma once

namespace brak::attr {

// Integer quotient and remainder as the classic operators give them for whole numbers:
// truncated toward zero, the remainder with the sign of the dividend (C++ does the same).

// Doors (4), single sliding doors (5) and folding doors (11): hinge digit × 10000.
inline int hingeDigit(int attribute) {
    return attribute / 10000;
}
// ... and side digit × 1000.
inline int sideDigit(int attribute) {
    return (attribute / 1000) % 10;
}
// A door with hinge digit 2 or more is a double door.
inline bool isDoubleDoor(int attribute) {
    return hingeDigit(attribute) > 1;
}
// Single sliding and folding doors only know hinge digit 1; every other value is 0.
inline bool hingeAtSecondEnd(int attribute) {
    return hingeDigit(attribute) == 1;
}
inline bool otherSide(int attribute) {
    return sideDigit(attribute) != 0;
}
inline int withHingeAndSide(int attribute, int hinge, int side) {
    return hinge * 10000 + side * 1000 + attribute % 1000;
}

// Sliding doors (2): pairing digit × 10000 (inner shoji), panel count × 1000, and the fitting
// digits below.
inline int pairingDigit(int attribute) {
    return attribute / 10000;
}
inline int panelDigit(int attribute) {
    return (attribute / 1000) % 10;
}
// The panels drawn: a panel digit of 0 draws as 2.
inline int panelCount(int attribute) {
    int p = panelDigit(attribute);
    return p == 0 ? 2 : p;
}

// Openings with a fitting: the two lowest digits hold the accessory set 1 to 44 (exterior
// fitting) or the registered fitting number (interior fitting); the hundreds digit the
// palette digit of an exterior fitting.
inline int accessorySet(int attribute) {
    return attribute % 100;
}
inline int paletteDigit(int attribute) {
    return (attribute / 100) % 10;
}
inline int withExteriorFitting(int attribute, int palette, int set) {
    return (attribute / 1000) * 1000 + palette * 100 + set;
}
inline int withInteriorFitting(int attribute, int fittingNumber) {
    return (attribute / 100) * 100 + fittingNumber;
}

// Rain-shutter box kind 1 to 4 of a sliding door's accessory set (the rain-shutter digit of
// the set's accessory code), 0 for a set without a box.
inline int rainShutterBox(int set) {
    switch (set) {
        case 5:
        case 17:
        case 23:
        case 29:
            return 1;
        case 6:
        case 18:
        case 24:
        case 30:
            return 2;
        case 7:
        case 19:
        case 25:
        case 31:
            return 3;
        case 8:
        case 20:
        case 26:
        case 32:
            return 4;
        default:
            return 0;
    }
}

// Field 7 of an opening (attribute 2): the fitting height in mm, positive for an exterior
// fitting, negated for an interior one, 0 while no fitting is set; field 8 the inner height,
// signed the same way.
enum class FittingState { None, Exterior, Interior };
inline FittingState fittingState(int attribute2) {
    return attribute2 > 0   ? FittingState::Exterior
           : attribute2 < 0 ? FittingState::Interior
                            : FittingState::None;
}
inline int fittingHeight(int attribute2) {
    return attribute2 < 0 ? -attribute2 : attribute2;
}
inline int innerHeight(int field8) {
    return field8 < 0 ? -field8 : field8;
}
// The rain-shutter box is drawn only for a sliding door whose field 7 is not negative.
inline bool showsRainShutterBox(int attribute2) {
    return attribute2 >= 0;
}

// Colour of an opening in the fittings view: field 7 above 1 light red (12), below 0 light
// blue (9), else black (0).
inline int fittingColour(int attribute2) {
    return attribute2 < 0 ? 9 : attribute2 > 1 ? 12 : 0;
}

// Columns 12 to 17: sizes in mm; 12, 13, 14, 16 take 横 in field 6 and 縦 in field 7, 15 and
// 17 the diameter in field 6.
inline int columnWidthMm(int attribute) {
    return attribute;
}
inline int columnDepthMm(int attribute2) {
    return attribute2;
}
inline int columnDiameterMm(int attribute) {
    return attribute;
}

// Openings: the kinds that get a running number and a fitting (2, 4, 5, 6, 7, 11).
inline bool isOpeningKind(int kind) {
    return kind == 2 || kind == 4 || kind == 5 || kind == 6 || kind == 7 || kind == 11;
}

}  // namespace brak::attr
