#pragma once

#include "engine/Sky.h"

/// The settlement screen. Stand-in: a plain "game over" panel.
class GameOverLayer : public sky::Layer {
public:
    static GameOverLayer* create(int mode);

    bool init() override;
    int getMode() const { return m_Mode; }

private:
    int m_Mode = 0;
};
