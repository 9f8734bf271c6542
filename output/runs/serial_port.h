// The plotter port: a small interface over a serial line (settings, open, asynchronous write,
// written-byte and communication-event notices), its QSerialPort implementation, and the line
// settings as the environment settings give them.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace brak {

enum class Handshake { None = 0, XonXoff = 1, RtsCts = 2 };

struct SerialLine {
    std::string device;  // the device file of the port
    int baud = 9600;
    char parity = 'N';  // 'N', 'O', 'E'
    int dataBits = 8;
    std::string stopBits = "1";  // "1", "1.5", "2"
    Handshake handshake = Handshake::None;

    // The settings text of the line, e.g. "9600,N,8,1".
    std::string settingsText() const;
};

// The line of a serial port from the settings items (9 baud rate, 10 data bits, 11 parity,
// 12 stop bits, 13 flow control; counted from 1). Nothing when a value is not one the line
// can take.
std::optional<SerialLine> serialLineFromSettings(const std::vector<std::string>& items,
                                                 const std::string& device);

// Communication events the port reports, by the numbers of the classic serial control.
// Below 10 ordinary events; 1010 the transmit buffer is full; the others are port errors.
constexpr int kEventTransmitFull = 1010;
// A device that fails or goes away during the send.
constexpr int kEventPortFailure = 1011;
// Open failures: no such port, the port cannot be opened (in use, not permitted), the line
// settings cannot be set.
constexpr int kErrPortNumber = 8002;
constexpr int kErrPortOpen = 8005;
constexpr int kErrPortSettings = 8015;

class PlotterPort {
  public:
    virtual ~PlotterPort() = default;
    // Opens the device with the line's settings: 0, or the failure's number.
    virtual int open(const SerialLine& line) = 0;
    // Queues bytes; onWritten reports them as the device takes them.
    virtual void write(const std::string& bytes) = 0;
    // Closes the port. `dropPending`: what the device has not sent yet is dropped (a send
    // that a handshake holds); otherwise it still goes out.
    virtual void close(bool dropPending) = 0;

    std::function<void(long long bytes)> onWritten;
    std::function<void(int event)> onEvent;
};

// The port over QSerialPort.
std::unique_ptr<PlotterPort> makeSerialPort();

}  // namespace brak
