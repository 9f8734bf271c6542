// Serial line settings and the QSerialPort port.
#include "output/runs/serial_port.h"

#include <QSerialPort>

#include "common/vb_format.h"

namespace brak {

namespace {

// Turns the signals of QSerialPort into the two callbacks of PlotterPort. The lambdas capture
// `this`; port_ is a member, so its connections end together with the object.
class QtPlotterPort : public PlotterPort {
  public:
    QtPlotterPort() {
        QObject::connect(&port_, &QSerialPort::bytesWritten, [this](qint64 n) {
            if (onWritten) onWritten(n);
        });
        QObject::connect(
            &port_, &QSerialPort::errorOccurred, [this](QSerialPort::SerialPortError e) {
                // A failure while the port is still closed is left to the return value of open(),
                // so it is not reported twice. Timeouts are not failures of the device.
                if (!port_.isOpen() || e == QSerialPort::NoError || e == QSerialPort::TimeoutError)
                    return;
                if (onEvent) onEvent(kEventPortFailure);
            });
    }

    // Parity, stop bits and handshake values outside the listed ones fall back to no parity, one
    // stop bit and no flow control.
    int open(const SerialLine& line) override {
        port_.setPortName(QString::fromStdString(line.device));
        if (!port_.open(QIODevice::ReadWrite)) {
            const auto e = port_.error();
            return e == QSerialPort::DeviceNotFoundError ? kErrPortNumber : kErrPortOpen;
        }
        const QSerialPort::Parity parity = line.parity == 'E'   ? QSerialPort::EvenParity
                                           : line.parity == 'O' ? QSerialPort::OddParity
                                                                : QSerialPort::NoParity;
        const QSerialPort::StopBits stop = line.stopBits == "2"     ? QSerialPort::TwoStop
                                           : line.stopBits == "1.5" ? QSerialPort::OneAndHalfStop
                                                                    : QSerialPort::OneStop;
        const QSerialPort::FlowControl flow =
            line.handshake == Handshake::XonXoff  ? QSerialPort::SoftwareControl
            : line.handshake == Handshake::RtsCts ? QSerialPort::HardwareControl
                                                  : QSerialPort::NoFlowControl;
        // The settings go to the port once it is open, so a false answer means the device did not
        // take the value. The chain stops at the first refusal.
        const bool set =
            port_.setBaudRate(line.baud) &&
            port_.setDataBits(line.dataBits == 7 ? QSerialPort::Data7 : QSerialPort::Data8) &&
            port_.setParity(parity) && port_.setStopBits(stop) && port_.setFlowControl(flow);
        if (!set) {
            // Without this close a failed open() would leave the device held, and the next attempt
            // would find it in use.
            port_.close();
            return kErrPortSettings;
        }
        return 0;
    }

    // Returns at once; the bytes leave while the event loop runs. One write can bring several
    // onWritten calls, each with a part of the count.
    void write(const std::string& bytes) override {
        port_.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }

    void close(bool dropPending) override {
        // Clearing works only on an open port, so it has to come before close().
        if (dropPending) port_.clear(QSerialPort::Output);
        port_.close();
    }

  private:
    QSerialPort port_;
};

}  // namespace

std::unique_ptr<PlotterPort> makeSerialPort() {
    return std::make_unique<QtPlotterPort>();
}

std::string SerialLine::settingsText() const {
    return std::to_string(baud) + "," + parity + "," + std::to_string(dataBits) + "," + stopBits;
}

std::optional<SerialLine> serialLineFromSettings(const std::vector<std::string>& items,
                                                 const std::string& device) {
    // `n` counts from 1, so item(9) reads items[8]. A position past the end reads as empty: a list
    // without baud, data or stop bits then fails the checks below, while a missing parity or flow
    // control means none.
    auto item = [&](size_t n) { return n <= items.size() ? items[n - 1] : std::string(); };
    SerialLine l;
    l.device = device;
    const std::string baud = item(9), data = item(10), parity = item(11), stop = item(12),
                      flow = item(13);
    if (baud != "2400" && baud != "4800" && baud != "9600" && baud != "19200") return std::nullopt;
    if (data != "7" && data != "8") return std::nullopt;
    if (stop != "1" && stop != "1.5" && stop != "2") return std::nullopt;
    // Only the four accepted texts reach this conversion, so it cannot give 0 or a partly read
    // number.
    l.baud = static_cast<int>(vb::Val(baud));
    l.dataBits = data == "7" ? 7 : 8;
    l.parity = parity == "偶数" ? 'E' : parity == "奇数" ? 'O' : 'N';
    l.stopBits = stop;
    l.handshake = flow == "Xon/Xoff"  ? Handshake::XonXoff
                  : flow == "ﾊｰﾄﾞｳｪｱ" ? Handshake::RtsCts
                                      : Handshake::None;
    return l;
}

}  // namespace brak
