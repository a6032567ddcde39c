#include "zontara/app/editor/live_controls.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSlider>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <memory>
#include <set>

#include "platform/qt/ansi_string.h"
#include "zontara/app/editor/check_box_changer_view.h"
#include "zontara/app/editor/combo_changer_view.h"
#include "zontara/app/editor/command_changer_view.h"
#include "zontara/app/editor/edit_changer_view.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/app/editor/slider_changer_view.h"
#include "zontara/app/editor/typed_text.h"
#include "zontara/app/editor/zontara_view.h"
#include "zontara/app/shell/source_version.h"

ZTR_SOURCE_VERSION()

namespace {

// The system's window colour, from which the controls' backgrounds are darkened.
constexpr COLORREF kWindowColor = 0x00FFFFFF;
constexpr const char* kIdProperty = "ztrControlID";

QColor ToQColor(COLORREF color) {
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>((color >> 16) & 0xFF));
}

QRect DeviceRect(CObjectView* pOwner, const RECT& logical) {
    RECT rc = logical;
    pOwner->LPtoDPRect(rc);
    return QRect(QPoint(rc.left, rc.top), QPoint(rc.right - 1, rc.bottom - 1));
}

// The colours the window gives a control: its text colour, and a background by the lock state.
void SetColours(QWidget* pWidget, COLORREF text, const COLORREF* pBackground) {
    QPalette palette = pWidget->palette();
    palette.setColor(QPalette::Text, ToQColor(text));
    palette.setColor(QPalette::WindowText, ToQColor(text));
    palette.setColor(QPalette::ButtonText, ToQColor(text));
    if (pBackground != nullptr) {
        palette.setColor(QPalette::Base, ToQColor(*pBackground));
        palette.setColor(QPalette::Window, ToQColor(*pBackground));
        palette.setColor(QPalette::Button, ToQColor(*pBackground));
    }
    pWidget->setPalette(palette);
}

UINT IdOf(const QObject* pObject) {
    for (; pObject != nullptr; pObject = pObject->parent()) {
        const QVariant id = pObject->property(kIdProperty);
        if (id.isValid())
            return id.toUInt();
    }
    return 0;
}

}  // namespace

CLiveControls::CLiveControls(CZontaraView& window) : QObject(&window), m_window(window) {}

CLiveControls::~CLiveControls() = default;

CPatchView* CLiveControls::Patch() const {
    return m_window.GetPatchView();
}

CObjectView* CLiveControls::Owner(UINT nID) const {
    CPatchView* pPatch = Patch();
    return pPatch != nullptr ? pPatch->GetCtrlIDServer().Lookup(nID) : nullptr;
}

QWidget* CLiveControls::GetWidget(UINT nControlID) const {
    const auto it = m_widgets.find(nControlID);
    return it != m_widgets.end() ? it->second.pWidget : nullptr;
}

void CLiveControls::Sync(CPatchView* pPatch) {
    std::set<UINT> live;
    if (pPatch != nullptr) {
        for (CObjectView* pObject : pPatch->GetObjects()) {
            if (dynamic_cast<CParamChangerView*>(pObject) == nullptr)
                continue;
            const UINT nID = pObject->GetControlID();
            // A command changer shows a button only in its mouse mode.
            auto* pCommand = dynamic_cast<CCommandParamChangerView*>(pObject);
            if (nID == 0 || (pCommand != nullptr && !pCommand->HasButton()))
                continue;
            Entry& entry = m_widgets[nID];
            if (entry.pWidget != nullptr && entry.pOwner != pObject) {
                delete entry.pWidget;
                entry.pWidget = nullptr;
            }
            if (entry.pWidget == nullptr) {
                entry.pWidget = Make(pObject, nID);
                entry.pOwner = pObject;
            }
            live.insert(nID);
            Update(pObject, entry.pWidget);
        }
    }
    for (auto it = m_widgets.begin(); it != m_widgets.end();) {
        if (live.count(it->first) == 0) {
            delete it->second.pWidget;
            it = m_widgets.erase(it);
        } else {
            ++it;
        }
    }
}

QWidget* CLiveControls::Make(CObjectView* pOwner, UINT nID) {
    QWidget* pWidget = nullptr;
    if (dynamic_cast<CEditParamChangerView*>(pOwner) != nullptr) {
        pWidget = new QWidget(&m_window);
        auto* pLayout = new QHBoxLayout(pWidget);
        pLayout->setContentsMargins(0, 0, 0, 0);
        pLayout->setSpacing(0);
        auto* pEdit = new QLineEdit(pWidget);
        pEdit->setObjectName("edit");
        pEdit->setAlignment(Qt::AlignCenter);
        pEdit->setTextMargins(4, 0, 2, 0);
        pLayout->addWidget(pEdit);
        auto* pArrows = new QWidget(pWidget);
        pArrows->setObjectName("spin");
        auto* pArrowLayout = new QVBoxLayout(pArrows);
        pArrowLayout->setContentsMargins(0, 0, 0, 0);
        pArrowLayout->setSpacing(0);
        for (int nDelta : {+1, -1}) {
            auto* pArrow = new QToolButton(pArrows);
            pArrow->setObjectName(nDelta > 0 ? "up" : "down");
            pArrow->setArrowType(nDelta > 0 ? Qt::UpArrow : Qt::DownArrow);
            pArrow->setFixedWidth(static_cast<int>(CEditParamChangerView::kSpinWidth));
            pArrow->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
            pArrowLayout->addWidget(pArrow);
            connect(pArrow, &QToolButton::clicked, this, [this, nID, nDelta] {
                if (auto* pChanger = dynamic_cast<CEditParamChangerView*>(Owner(nID))) {
                    pChanger->StepSpin(nDelta);
                    Sync(Patch());
                }
            });
        }
        pLayout->addWidget(pArrows);
        // One warning for the edit's characters the code page cannot hold, not one per key.
        auto pbWarned = std::make_shared<bool>(false);
        connect(pEdit, &QLineEdit::textEdited, this, [this, nID, pbWarned](const QString& text) {
            if (auto* pChanger = dynamic_cast<CEditParamChangerView*>(Owner(nID)))
                pChanger->TypeText(StoredTextFromTyped(text, pbWarned.get()));
        });
        pEdit->installEventFilter(this);
    } else if (auto* pSlider = dynamic_cast<CSliderParamChangerView*>(pOwner)) {
        auto* pControl =
            new QSlider(pSlider->IsVertical() ? Qt::Vertical : Qt::Horizontal, &m_window);
        pControl->setInvertedAppearance(pSlider->IsVertical());
        // Values go out while the thumb moves and once for every click or key step.
        connect(pControl, &QSlider::actionTriggered, this, [this, nID, pControl](int) {
            if (auto* pChanger = dynamic_cast<CSliderParamChangerView*>(Owner(nID))) {
                pChanger->SetPosition(pControl->sliderPosition());
                pChanger->ApplyControlValue();
            }
        });
        pWidget = pControl;
    } else if (dynamic_cast<CCommandParamChangerView*>(pOwner) != nullptr) {
        auto* pButton = new QPushButton(&m_window);
        connect(pButton, &QPushButton::pressed, this, [this, nID] {
            if (auto* pChanger = dynamic_cast<CCommandParamChangerView*>(Owner(nID)))
                pChanger->OnButtonPressed();
        });
        connect(pButton, &QPushButton::clicked, this, [this, nID] {
            if (auto* pChanger = dynamic_cast<CCommandParamChangerView*>(Owner(nID)))
                pChanger->OnButtonClicked();
        });
        pWidget = pButton;
    } else if (dynamic_cast<CComboParamChangerView*>(pOwner) != nullptr) {
        auto* pCombo = new QComboBox(&m_window);
        connect(pCombo, &QComboBox::activated, this, [this, nID](int nEntry) {
            if (auto* pChanger = dynamic_cast<CComboParamChangerView*>(Owner(nID)))
                pChanger->ChooseEntry(nEntry);
        });
        pWidget = pCombo;
    } else if (dynamic_cast<CCheckBoxParamChangerView*>(pOwner) != nullptr) {
        auto* pCheck = new QCheckBox(&m_window);
        connect(pCheck, &QCheckBox::clicked, this, [this, nID] {
            if (auto* pChanger = dynamic_cast<CCheckBoxParamChangerView*>(Owner(nID))) {
                pChanger->OnClicked();
                Sync(Patch());
            }
        });
        pWidget = pCheck;
    }
    pWidget->setProperty(kIdProperty, nID);
    pWidget->installEventFilter(this);
    pWidget->setMouseTracking(true);
    pWidget->show();
    return pWidget;
}

void CLiveControls::Update(CObjectView* pOwner, QWidget* pWidget) {
    auto* pChanger = static_cast<CParamChangerView*>(pOwner);
    const bool bLocked = Patch() != nullptr && Patch()->IsLocked();
    pWidget->setGeometry(DeviceRect(pOwner, pChanger->GetControlRect()));
    const COLORREF darker10 = CPatchView::Darken(kWindowColor, 10, 10, 10);
    const COLORREF darker15 = CPatchView::Darken(kWindowColor, 15, 15, 15);
    const COLORREF changed = CPatchView::Darken(kWindowColor, 25, 45, 45);
    if (auto* pEdit = dynamic_cast<CEditParamChangerView*>(pOwner)) {
        pWidget->setGeometry(DeviceRect(pOwner, pEdit->GetInnerRect()));
        auto* pLine = pWidget->findChild<QLineEdit*>("edit");
        const QString text = ztr::AnsiToQString(pEdit->GetText());
        if (pLine->text() != text)
            pLine->setText(text);
        pLine->setEnabled(pEdit->IsBoxEnabled() != FALSE);
        pLine->setFont(pEdit->GetFontRecord().ToQFont());
        pWidget->findChild<QWidget*>("spin")->setVisible(pEdit->HasSpin() != FALSE);
        const COLORREF background = !bLocked ? darker10 : (pEdit->IsPending() ? changed : darker15);
        SetColours(pLine, pEdit->GetTextColor(), &background);
    } else if (auto* pSlider = dynamic_cast<CSliderParamChangerView*>(pOwner)) {
        auto* pControl = static_cast<QSlider*>(pWidget);
        const QSignalBlocker block(pControl);
        pControl->setRange(0, pSlider->GetRangeMax());
        pControl->setValue(pSlider->GetPosition());
        pControl->setEnabled(pSlider->IsTrackbarEnabled() != FALSE);
    } else if (auto* pCommand = dynamic_cast<CCommandParamChangerView*>(pOwner)) {
        auto* pButton = static_cast<QPushButton*>(pWidget);
        pButton->setText(ztr::AnsiToQString(pCommand->GetDisplayText()));
        pButton->setEnabled(pCommand->IsButtonEnabled() != FALSE);
        pButton->setFont(pCommand->GetFontRecord().ToQFont());
        const COLORREF background = pCommand->GetBkColor();
        SetColours(pButton, pCommand->GetTextColor(), &background);
    } else if (auto* pCombo = dynamic_cast<CComboParamChangerView*>(pOwner)) {
        auto* pControl = static_cast<QComboBox*>(pWidget);
        const QSignalBlocker block(pControl);
        QStringList labels;
        const CComboItemArray& items = pCombo->GetItems();
        for (int nItem : pCombo->GetShownItems()) {
            const CComboItem* pItem = items.GetAt(nItem);
            labels << ztr::AnsiToQString(pItem != nullptr ? pItem->GetLabel() : "");
        }
        QStringList current;
        for (int i = 0; i < pControl->count(); ++i)
            current << pControl->itemText(i);
        if (current != labels) {
            pControl->clear();
            pControl->addItems(labels);
        }
        if (labels.isEmpty() && !bLocked) {
            pControl->setEditable(false);
            pControl->setPlaceholderText(QStringLiteral("Combo Ctrl"));
        }
        pControl->setCurrentIndex(pCombo->GetSelection());
        pControl->setEnabled(pCombo->IsListEnabled() != FALSE);
        pControl->setFont(pCombo->GetFontRecord().ToQFont());
        pWidget->setGeometry(DeviceRect(pOwner, pCombo->GetClosedRect()));
        SetColours(pControl, pCombo->GetTextColor(), bLocked ? &darker15 : nullptr);
    } else if (auto* pCheck = dynamic_cast<CCheckBoxParamChangerView*>(pOwner)) {
        auto* pControl = static_cast<QCheckBox*>(pWidget);
        const QSignalBlocker block(pControl);
        pControl->setText(ztr::AnsiToQString(pCheck->GetLabel()));
        pControl->setChecked(pCheck->GetCheck() != FALSE);
        pControl->setEnabled(pCheck->IsBoxEnabled() != FALSE);
        pControl->setFont(pCheck->GetFontRecord().ToQFont());
        SetColours(pControl, pCheck->GetTextColor(), bLocked ? &darker15 : nullptr);
    }
}

bool CLiveControls::eventFilter(QObject* pWatched, QEvent* pEvent) {
    const UINT nID = IdOf(pWatched);
    CObjectView* pOwner = Owner(nID);
    if (pOwner == nullptr)
        return false;
    auto* pEdit = dynamic_cast<CEditParamChangerView*>(pOwner);
    switch (pEvent->type()) {
        case QEvent::MouseMove:
            m_window.SetCursorMode(pEdit != nullptr ? kCursorText : kCursorObject);
            return false;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease: {
            // The right button belongs to the patch window, which opens the control's menu:
            // buttons and check boxes would swallow it. The edit box keeps its own text menu.
            auto* pMouse = static_cast<QMouseEvent*>(pEvent);
            auto* pWidget = qobject_cast<QWidget*>(pWatched);
            if (pEdit != nullptr || pWidget == nullptr || pMouse->button() != Qt::RightButton)
                return false;
            const QPointF at = pWidget->mapTo(&m_window, pMouse->position());
            QMouseEvent move(QEvent::MouseMove, at, pMouse->globalPosition(), Qt::NoButton,
                             Qt::NoButton, pMouse->modifiers());
            QMouseEvent forwarded(pEvent->type(), at, pMouse->globalPosition(), pMouse->button(),
                                  pMouse->buttons(), pMouse->modifiers());
            if (pEvent->type() == QEvent::MouseButtonPress)
                QCoreApplication::sendEvent(&m_window, &move);
            QCoreApplication::sendEvent(&m_window, &forwarded);
            return true;
        }
        case QEvent::KeyPress: {
            auto* pKey = static_cast<QKeyEvent*>(pEvent);
            if (pEdit != nullptr) {
                // The edit box keeps its keys; Enter sends the value, Escape drops the text.
                if (pKey->key() == Qt::Key_Return || pKey->key() == Qt::Key_Enter) {
                    pEdit->ApplyControlValue();
                    Sync(Patch());
                    return true;
                }
                if (pKey->key() == Qt::Key_Escape) {
                    if (Patch() != nullptr)
                        Patch()->CancelMouseAction(TRUE);
                    if (pEdit->IsPending())
                        pEdit->OnLockChanged(TRUE);
                    Sync(Patch());
                    return true;
                }
                return false;
            }
            m_window.ForwardKey(pKey);
            return false;
        }
        case QEvent::FocusOut:
            if (pEdit != nullptr && pEdit->IsPending() && Patch() != nullptr &&
                Patch()->IsLocked()) {
                pEdit->OnLockChanged(TRUE);
                Sync(Patch());
            }
            return false;
        default:
            return false;
    }
}
