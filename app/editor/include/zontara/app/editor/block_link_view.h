// A data link: from an output of one block to an input or an exported-parameter pin of another.
// It owns the engine connection that carries the data (the consumer record of the source output's
// channel), checks the datatype rule, draws itself in its datatype's link colour and describes
// itself for the status bar.
#pragma once

#include <string>

#include "platform/guid.h"
#include "zontara/app/editor/link_view.h"

class CChannelConsumer;

class CBlockLinkView : public CLinkView {
    DECLARE_SERIAL(CBlockLinkView)
public:
    // Pin kinds of CanConnect and ConnectTo, and the destination kinds of the record.
    static constexpr int kToInput = 0;
    static constexpr int kToParam = 1;

    CBlockLinkView();
    explicit CBlockLinkView(CObjectViewOwner* pOwner);
    // Touches no other object: the owner detaches the link first (see the definition).
    ~CBlockLinkView() override;

    // The link record (destination end), then DWORD 1, the source block, the source output and
    // the destination kind. Loading makes the engine connection at once when the ends still fit,
    // and marks the link broken otherwise.
    void Serialize(CArchive& ar) override;

    // ---- Link creation.
    // Starts at output nOutput of the source: its first point is the snapped centre of that pin.
    POINT StartAtOutput(CBlockView* pSource, int nOutput);
    // Starts on an existing data link, at the foot of the point on its segment under the point.
    POINT BranchFrom(CLinkView* pOther, POINT point);
    // nPin: the input number (kToInput) or the position in the exported list (kToParam).
    BOOL CanConnect(CBlockView* pDestination, int nPin, int nKind);
    POINT ConnectTo(CBlockView* pDestination, int nPin, int nKind);
    // Joins the two blocks again as recorded (nDestIndex: the input or the parameter index) with
    // the recorded polyline; FALSE when either block has no live instance.
    BOOL Reconnect(CBlockView* pSource, int nOutput, CBlockView* pDestination, int nDestIndex,
                   int nKind, const std::vector<POINT>& points);

    // ---- Overrides.
    void Detach() override;
    // Once both ends and the connection exist: the ends on their pins (after loading, pasting).
    void CreateControl(QWidget* pParent) override;
    std::string GetDescription(POINT point) override;
    void Draw(QPainter& dc) override;
    void DetachSource() override;
    void DetachDestination() override;
    BOOL EndsAtParam() override;
    BOOL IsMainLink() override;
    BOOL IsCompatible() override;
    POINT ComputeEndPoints() override;

    CBlockView* GetSource() const { return m_pSource; }
    int GetSourceOutput() const { return m_nSourceOutput; }
    CChannelConsumer* GetConnection() const { return m_pConnection; }

protected:
    CObjectView* GetSourceObject() const override;

private:
    // The engine connection's kind, or the kind the link was made or loaded with.
    bool IntoParam() const;
    void LoadEnds();
    // Whether the record's ends fit the blocks (see LoadEnds).
    BOOL RecordFits() const;
    void Disconnect();
    void LeaveSource();
    // The class identifier of the source output's datatype (the in-place input's for an in-place
    // output); FALSE when the output is outside the source's table.
    BOOL GetOutputClass(GUID& clsid) const;
    void ReportLoad(const char* pszText) const;

    CBlockView* m_pSource = nullptr;
    int m_nSourceOutput = -1;
    CChannelConsumer* m_pConnection = nullptr;
    // The kind the record gave (kept for a store while the link has no connection).
    int m_nKind = kToInput;
};
