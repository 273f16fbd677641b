// Writes pictures of the connection check's window with a finding of each
// kind, for looking at the layout without a display: check_screens OUTPUT_DIR
// (run with QT_QPA_PLATFORM=offscreen; QT_SCALE_FACTOR works as usual).
#include "Screenshots.h"

#include "shell/frmConnectionCheck.h"

int main(int argc, char **argv)
{
    // The application object has to exist before any widget is built.
    QApplication app(argc, argv);
    // A non-zero status from the argument handling ends the program with that status before any
    // window is made.
    Screenshots run(argc, argv, "check_screens OUTPUT_DIR");
    if (run.status() != 0)
        return run.status();
    using Result = ConnectionFinding::Result;
    // One finding of each result, with and without an action, so each kind's look and a long
    // wrapped action show up in the picture.
    const QList<ConnectionFinding> findings{
        {"device", "Device", Result::Ok,
         "/dev/ttyUSB0 exists (/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A10K-if00-port0): FT232R USB UART, FTDI, "
         "USB 0403:6001.",
         ""},
        {"access", "Permission", Result::Problem,
         "You (ann) are a member of the group dialout, but this session started before you were added, so it does "
         "not have the group yet.",
         "Log out and in again (or restart the computer), then check again."},
        {"busy", "Port in use", Result::Problem, "/dev/ttyUSB0 is in use by minicom (pid 4242).",
         "Close that program (or end it: kill 4242), then check again."},
        {"brltty", "brltty", Result::Warning,
         "brltty is running (pid 412). It is known to take USB serial adapters (the device then disappears or is "
         "busy).",
         "If no Braille display is used: sudo systemctl stop brltty-udev.service brltty.service, then sudo apt "
         "remove brltty; plug the adapter in again."},
        {"modemmanager", "ModemManager", Result::Ok, "ModemManager is not installed.", ""},
        {"controller", "Controller", Result::Ok,
         "A controller answered on /dev/ttyUSB0: Main CPU: Rev 2.05, Second CPU: Rev 2.05.", ""},
    };
    // The window gets its findings from this callable instead of a real check; the findings
    // outlive the window because they are declared first.
    frmConnectionCheck window([&findings] { return findings; });
    window.show();
    // Saved after show(), so the window has been laid out at its shown size.
    run.save(window, QStringLiteral("frmConnectionCheck.png"));
    return 0;
}
