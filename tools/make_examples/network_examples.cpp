#include "network_examples.h"

#include <string>

#include "example_builder.h"
#include "generic_clsids.h"
#include "network_clsids.h"
#include "quit_after.h"

namespace ztr::examples {

namespace {

constexpr int kPeriod = 0;          // PeriodicBang
constexpr int kTimingType = 0;      // TimingInfo
constexpr int kTimingCounter = 3;   //   its "Counter" choice
constexpr int kPrefix = 0;          // Concatenate
constexpr int kPostfix = 1;         // Concatenate
constexpr int kComputer = 0;        // SendToNetwork "ComputerName"
constexpr int kSendPort = 1;        // SendToNetwork "PortNumber"
constexpr int kReceivePort = 0;     // ReceiveFromNetwork "Port"
constexpr int kOscHost = 0;         // ScalarToOSC "Host_Name"
constexpr int kOscSendPort = 1;     // ScalarToOSC "Port"
constexpr int kOscSendCommand = 2;  // ScalarToOSC "OSC_Command"
constexpr int kOscPort = 0;         // ScalarFromOSC "Port"
constexpr int kOscCommand = 1;      // ScalarFromOSC "OSC_Command"

CParamValue Text(const char* text) {
    return CParamValue(std::string(text));
}

}  // namespace

void BuildNetwork(ExampleBuilder& b) {
    b.Label(RECT{20, 10, 700, 60},
            "Network: a count sent to this patch itself over 127.0.0.1, as text over the TCP "
            "datatype stream (port 7777) and as a number in OSC messages (UDP port 7778); what "
            "arrives goes to the message log. Quits after about five seconds.");
    CBlockView* pBang = b.Block(CLSID_GenericPeriodicBang, "every 500 ms", POINT{60, 100},
                                {{kPeriod, CParamValue(500)}});
    CBlockView* pCount = b.Block(CLSID_GenericTimingInfo, "count the bangs", POINT{180, 100},
                                 {{kTimingType, CParamValue(kTimingCounter)}});
    CBlockView* pText = b.Block(CLSID_GenericFromScalar, "as text", POINT{300, 100});
    CBlockView* pLine = b.Block(CLSID_GenericConcatenate, "tcp line", POINT{420, 100},
                                {{kPrefix, Text("over TCP: tick ")}, {kPostfix, Text("")}});
    CBlockView* pSend = b.Block(CLSID_NetSendToNetwork, "to port 7777", POINT{540, 100},
                                {{kComputer, Text("127.0.0.1")}, {kSendPort, CParamValue(7777)}});
    CBlockView* pReceive = b.Block(CLSID_NetReceiveFromNetworkSync, "from port 7777",
                                   POINT{660, 100}, {{kReceivePort, CParamValue(7777)}});
    CBlockView* pTcpLog =
        b.Block(CLSID_GenericStringToMessageBar, "to the message log", POINT{780, 100});
    b.Link(pBang, 0, pCount, 0);
    b.Link(pCount, 0, pText, 0);
    b.Link(pText, 0, pLine, 0);
    b.Link(pLine, 0, pSend, 0);
    // The sender's Sync pin carries nothing: it only has the sender connect before the receiver
    // waits for it.
    b.Link(pSend, 0, pReceive, 0);
    b.Link(pReceive, 0, pTcpLog, 0);

    CBlockView* pOscOut = b.Block(CLSID_NetScalarToOSC, "OSC to 7778", POINT{300, 220},
                                  {{kOscHost, Text("127.0.0.1")},
                                   {kOscSendPort, CParamValue(7778)},
                                   {kOscSendCommand, Text("/zontara/tick")}});
    CBlockView* pOscIn =
        b.Block(CLSID_NetScalarFromOSC, "OSC from 7778", POINT{420, 220},
                {{kOscPort, CParamValue(7778)}, {kOscCommand, Text("/zontara/tick")}});
    CBlockView* pOscText = b.Block(CLSID_GenericFromScalar, "as text", POINT{540, 220});
    CBlockView* pOscLine = b.Block(CLSID_GenericConcatenate, "osc line", POINT{660, 220},
                                   {{kPrefix, Text("over OSC: tick ")}, {kPostfix, Text("")}});
    CBlockView* pOscLog =
        b.Block(CLSID_GenericStringToMessageBar, "to the message log", POINT{780, 220});
    b.Link(pCount, 0, pOscOut, 0);
    b.Link(pOscIn, 0, pOscText, 0);
    b.Link(pOscText, 0, pOscLine, 0);
    b.Link(pOscLine, 0, pOscLog, 0);

    QuitAfter(b, pBang, 5, POINT{60, 340}, POINT{180, 340});
}

}  // namespace ztr::examples
