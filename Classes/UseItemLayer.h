#pragma once

#include "VexData.h"
#include "engine/base/Create.h"
#include "engine/base/Ref.h"
#include "engine/core/Node.h"
#include "engine/render/LabelAtlas.h"

/// The kind of an item button, also its index in the HUD.
enum UseItemType : int {
    ItemHeDan = 0,
    ItemChongCi = 1,
    ItemReborn = 2,
};

/// One HUD item button: the item's face and the number owned.
class UseItemLayer : public sky::Node {
public:
    static UseItemLayer* create() { return sky::createObject<UseItemLayer>(); }

    bool init() override;
    /// Builds the button for `type` and shows its count; call once.
    void SetItemInfo(UseItemType type);
    /// Shows the number of this type's items owned now. Inline: the HUD calls it every frame.
    void UpdateUI() { UpdateUI(*VexData::GetInstance()); }
    /// The same from `data`, the instance, which the HUD reads once a frame for all buttons.
    void UpdateUI(const VexData& data) {
        if (m_CountLabel) m_CountLabel->setNumber(OwnedCount(m_ItemType, data));
    }
    /// Spends one nuke or sprint and fires it; does nothing without a live player or items.
    void UseItem(sky::Ref* sender);

    UseItemType getItemType() const { return m_ItemType; }
    sky::LabelAtlas* getCountLabel() const { return m_CountLabel; }

    /// The number of `type` items owned (0 for an unknown type).
    static int OwnedCount(UseItemType type) { return OwnedCount(type, *VexData::GetInstance()); }
    static int OwnedCount(UseItemType type, const VexData& data) {
        switch (type) {
            case ItemHeDan:
                return data.m_HeDanCount;
            case ItemChongCi:
                return data.m_ChongCiCount;
            case ItemReborn:
                return data.m_rebornCount;
        }
        return 0;
    }

private:
    UseItemType m_ItemType = ItemHeDan;
    sky::LabelAtlas* m_CountLabel = nullptr;  // a child
};
