// What the three drawing blocks share: the colour (selection, user colour, fractions, drawing
// value), the private data that carries it, the image format taken in Init, and the conversion of
// a vertical coordinate for an image whose origin is its bottom left. Block names the ids of its
// colour parameters (kColourSelectionId, kSetColourId, kFractionId: the first of three) and its
// class name for the messages (kClassName), and calls DrawParamChanged from its OnParamChanged.
#pragma once

#include <atomic>
#include <cstring>

#include "addons_block.h"
#include "draw_colour.h"
#include "media/ipl_blocks/ipl_block.h"

namespace ztr::addons {

template <class Block>
class CDrawBlock : public CZtrDeclaredBlock<Block, IPLBlock> {
    using Base = CZtrDeclaredBlock<Block, IPLBlock>;

public:
    using Base::Base;

    STDMETHOD(GetPrivateDataSize)(DWORD* pdwSize) override {
        if (pdwSize == nullptr) {
            return E_POINTER;
        }
        *pdwSize = static_cast<DWORD>(kDrawPrivateDataSize);
        return S_OK;
    }

    STDMETHOD(SavePrivateData)(void* pData) override {
        if (pData == nullptr) {
            this->PrintError(
                "%s::SavePrivateData -- An error occurred while saving private data.\n",
                Block::kClassName);
            return S_OK;
        }
        DrawColourRecord record;
        {
            ztr::sdk::CParamLockGuard guard(this->ParamLock());
            record = m_colour;
        }
        StoreDrawRecord(record, static_cast<BYTE*>(pData));
        return S_OK;
    }

    STDMETHOD(LoadPrivateData)(DWORD dwSize, void* pData) override {
        if (pData == nullptr || dwSize != kDrawPrivateDataSize) {
            this->PrintError(
                "%s::LoadPrivateData -- An error occurred while loading private data.\n",
                Block::kClassName);
            return S_OK;
        }
        {
            ztr::sdk::CParamLockGuard guard(this->ParamLock());
            m_colour = LoadDrawRecord(static_cast<const BYTE*>(pData));
        }
        for (int i = 0; i < 3; ++i) {
            this->NotifyParamChange(Block::kFractionId + i);
        }
        return S_OK;
    }

protected:
    // The side effects of the colour parameters; S_OK for the others.
    HRESULT DrawParamChanged(int ID) {
        if (ID == Block::kColourSelectionId) {
            int selection;
            {
                ztr::sdk::CParamLockGuard guard(this->ParamLock());
                selection = m_selection;
            }
            this->EnableParam(Block::kSetColourId, selection == 1 ? FALSE : TRUE);
            for (int i = 0; i < 3; ++i) {
                this->EnableParam(Block::kFractionId + i, selection == 1 ? TRUE : FALSE);
            }
            RefreshDrawValue();
        } else if (ID == Block::kSetColourId) {
            DrawColourRecord record;
            {
                ztr::sdk::CParamLockGuard guard(this->ParamLock());
                record = m_colour;
            }
            // The chooser is modal: the lock is not held while the user picks.
            const bool chosen = ChooseDrawColour(&record.userColour, record.customColours.data());
            {
                ztr::sdk::CParamLockGuard guard(this->ParamLock());
                m_colour.customColours = record.customColours;
                if (chosen) {
                    m_colour.userColour = record.userColour;
                }
            }
            if (chosen) {
                RefreshDrawValue();
            }
        } else if (ID >= Block::kFractionId && ID < Block::kFractionId + 3) {
            RefreshDrawValue();
        }
        return S_OK;
    }

    // The image's format for drawing; false (reported) without one, or for a multi-channel image
    // that is not 8 bits deep.
    bool TakeImageFormat() {
        ZTR_IMAGE_INIT_DATA format{};
        if (!ReadImageFormat(this, 0, &format)) {
            this->PrintError("%s::Init -- An error occurred while getting the input init data.\n",
                             Block::kClassName);
            return false;
        }
        if (format.iNumberOfChannels != 1 && format.iDepth != 8) {
            this->PrintError("%s::Init -- Multiple channels images must have 8-bit depth.\n",
                             Block::kClassName);
            return false;
        }
        m_channels = format.iNumberOfChannels;
        m_flipped = format.bFlipped != 0;
        m_height = format.iHeight;
        m_drawValue = ComputeDrawValue();
        return true;
    }

    // Rows count from the top in the drawing operations.
    int ImageY(int y) const { return m_flipped ? m_height - y : y; }

    int DrawValueNow() const { return m_drawValue.load(); }

    double Fraction(int ID) {
        ztr::sdk::CParamLockGuard guard(this->ParamLock());
        return m_colour.fractions[static_cast<std::size_t>(ID - Block::kFractionId)];
    }
    void SetFraction(int ID, double value) {
        ztr::sdk::CParamLockGuard guard(this->ParamLock());
        m_colour.fractions[static_cast<std::size_t>(ID - Block::kFractionId)] = value;
    }

    // Fractions start at the block's defaults; the record's other fields at theirs.
    void SetDefaultFractions(double r, double g, double b) { m_colour.fractions = {r, g, b}; }

    int m_selection = 0;

private:
    int ComputeDrawValue() {
        ztr::sdk::CParamLockGuard guard(this->ParamLock());
        return DrawValue(m_selection, m_colour.userColour, m_colour.fractions, m_channels);
    }

    // Before the block is connected to a scheduler the values only wait for Init.
    void RefreshDrawValue() {
        if (this->IsConnectedToScheduler()) {
            m_drawValue = ComputeDrawValue();
        }
    }

    DrawColourRecord m_colour;
    // Written by SetParam on the editor's thread, read by Execute on the scheduler's.
    std::atomic<int> m_drawValue{0};
    int m_channels = 3;
    bool m_flipped = false;
    int m_height = 288;
};

}  // namespace ztr::addons
