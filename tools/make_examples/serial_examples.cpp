#include "serial_examples.h"

#include <string>

#include "clock_clsids.h"
#include "example_builder.h"
#include "generic_clsids.h"
#include "serial_clsids.h"

namespace ztr::examples {

namespace {

constexpr int kPeriodChoice = 0;    // clock Generator "Period"
constexpr int kCustom = 2;          //   its "Custom.." choice
constexpr int kCustomPeriod = 1;    // clock Generator "Custom period" (ms)
constexpr int kFactor = 0;          // Demultiplier "Factor"
constexpr int kTimingType = 0;      // TimingInfo "Type"
constexpr int kTimingCounter = 3;   //   its "Counter" choice
constexpr int kPrefix = 0;          // Concatenate "Prefix"
constexpr int kPostfix = 1;         // Concatenate "Postfix"
constexpr int kDevice = 0;          // serial blocks "Device"
constexpr int kInterbyteDelay = 3;  // StringOutput "Interbyte delay" (ms)
// The Input shows the latest byte each time it wakes, so a port looped back to itself shows
// every character only when they come spaced; 50 ms per byte still sends a line of a dozen
// characters well within its second.
constexpr int kLineInterbyteDelay = 50;

}  // namespace

void BuildSerialClock(ExampleBuilder& b) {
    b.Label(RECT{20, 10, 660, 60},
            "Serial clock: a 100 ms clock divided by five counts the seconds and sends them as "
            "\"tick <n>\" lines to serial port COM1, 50 ms between characters; every character "
            "COM1 receives is shown in the message bar as its code (a port looped back to itself "
            "shows every character of the lines). Both blocks share the port.");
    CBlockView* pClock =
        b.Block(CLSID_ClockGenerator, "100 ms clock", POINT{60, 100},
                {{kPeriodChoice, CParamValue(kCustom)}, {kCustomPeriod, CParamValue(100)}});
    CBlockView* pSeconds = b.Block(CLSID_ClockDemultiplier, "one in five", POINT{180, 100},
                                   {{kFactor, CParamValue(5)}});
    CBlockView* pCount = b.Block(CLSID_GenericTimingInfo, "count", POINT{300, 100},
                                 {{kTimingType, CParamValue(kTimingCounter)}});
    CBlockView* pText = b.Block(CLSID_GenericFromScalar, "as text", POINT{420, 100});
    CBlockView* pLine = b.Block(CLSID_GenericConcatenate, "a line", POINT{540, 100},
                                {{kPrefix, CParamValue(std::string("tick "))},
                                 {kPostfix, CParamValue(std::string("\r\n"))}});
    CBlockView* pSend =
        b.Block(CLSID_SerialStringOutput, "to COM1", POINT{660, 100},
                {{kDevice, CParamValue(1)}, {kInterbyteDelay, CParamValue(kLineInterbyteDelay)}});
    CBlockView* pReceive =
        b.Block(CLSID_SerialInput, "from COM1", POINT{60, 220}, {{kDevice, CParamValue(1)}});
    CBlockView* pCode = b.Block(CLSID_GenericFromScalar, "character code", POINT{180, 220});
    CBlockView* pShow =
        b.Block(CLSID_GenericStringToMessageBar, "to the message bar", POINT{300, 220});
    b.Link(pClock, 0, pSeconds, 0);
    b.Link(pSeconds, 0, pCount, 0);
    b.Link(pCount, 0, pText, 0);
    b.Link(pText, 0, pLine, 0);
    b.Link(pLine, 0, pSend, 0);
    b.Link(pReceive, 0, pCode, 0);
    b.Link(pCode, 0, pShow, 0);
    b.Label(RECT{20, 290, 660, 340},
            "COM1 is /dev/ttyS0 unless the setting Serial Ports maps it to another device (a USB "
            "adapter, a pty); the serial blocks' Mode gives the line's rate and format.");
}

}  // namespace ztr::examples
