// What the matrix Constant and Generator blocks share: the size and kind parameters of the matrix
// they send, and their two variants: a timed one (the first declared), active and polling with a
// "Period", and a Sync one, passive and sent at every datum on an input of any datatype.
#pragma once

#include "math_block.h"

template <class Block>
class CMatrixSourceBlock : public CZtrDeclaredBlock<Block> {
public:
    using CZtrDeclaredBlock<Block>::CZtrDeclaredBlock;

    // A new period reaches the scheduler at once while the block is connected to it. A block with
    // side effects of its own calls this from its OnParamChanged.
    HRESULT OnParamChanged(int ID) {
        if (ID == Block::kPeriodParam && this->IsConnectedToScheduler()) {
            this->SetPollingTime(static_cast<DWORD>(m_period));
        }
        return S_OK;
    }

protected:
    enum { kNumRows, kNumColumns, kType };
    enum Kind { kReal, kInteger };

    // The two variants: the metadata of each (the timed one's execution is set here), the
    // parameters both have, and the timed one's "Period" at Block::kPeriodParam; the Sync one's
    // input is named syncName.
    template <std::size_t NP>
    static constexpr auto DeclareSource(ZtrBlockMeta timed, ZtrBlockMeta sync,
                                        const ZtrParams<Block, NP>& params, const char* syncName) {
        timed = SourceMeta(timed);
        sync = SourceMeta(sync);
        timed.execution = ZtrExecution::ActivePolling;
        return ZtrDeclareVariants(
            ZtrDeclare<Block>(
                timed, ZtrInputs<0>{}, ZtrOutputs<1>{{MatrixOutput("OutputMatrix")}},
                ZtrParamList<Block>(
                    params, ZtrParamDecl<Block>(Block::kPeriodParam, "Period", ZTRP_INTEGER_PARAM,
                                                &CMatrixSourceBlock::m_period, kMathDesignRun)
                                .Unit("ms")
                                .Min(1))),
            ZtrDeclare<Block>(sync, ZtrInputs<1>{{AnyInput(syncName)}},
                              ZtrOutputs<1>{{MatrixOutput("OutputMatrix")}}, params));
    }

    // What the components of both blocks have in common; a block's own GUI flags stay.
    static constexpr ZtrBlockMeta SourceMeta(ZtrBlockMeta meta) {
        meta.company = "QARN_KELVORA";
        meta.version = "2.2.2";
        meta.libraries = "Input.Math.Matrix;Math.Matrix.Input";
        const DWORD guiFlags = meta.guiFlags;
        meta = MathMeta(meta);
        meta.guiFlags |= guiFlags;
        return meta;
    }

    // NumRows, NumColumns (at most maxColumns when it is above 0) and Type, bound to what the
    // block keeps them in (members or accessors).
    template <class Rows, class Columns, class Type>
    static constexpr ZtrParams<Block, 3> ShapeParams(int maxColumns, Rows rows, Columns columns,
                                                     Type type) {
        ZtrParamDecl<Block> numColumns = ZtrParamDecl<Block>(
            kNumColumns, "NumColumns", ZTRP_INTEGER_PARAM, columns, ZTRP_DESIGNTIME_FLAG);
        numColumns = numColumns.Min(1);
        if (maxColumns > 0) {
            numColumns = numColumns.Max(maxColumns);
        }
        return {{ZtrParamDecl<Block>(kNumRows, "NumRows", ZTRP_INTEGER_PARAM, rows,
                                     ZTRP_DESIGNTIME_FLAG)
                     .Min(1),
                 numColumns,
                 ZtrParamDecl<Block>(kType, "Type", ZTRP_COMBO_PARAM, type, ZTRP_DESIGNTIME_FLAG)
                     .Options(ZtrLabels<"Real", "Integer">)}};
    }

    bool Timed() const { return this->Variant() == 0; }

    // At Init: the timed variant polls every period.
    void StartPolling() {
        if (Timed()) {
            this->SetPollingTime(static_cast<DWORD>(m_period));
        }
    }

private:
    int m_period = 100;
};
