#pragma once

/// Element ids of "config.json": numbers read with VexData::GetConfigData_Float, texts with
/// VexData::GetConfigData_String.
enum ConfigId : unsigned {
    Config_MeteoriteWarnSeconds = 0,
    Config_MeteoriteFallSpeed = 2,  // design units a second
    Config_DistancePerSecond = 3,
    Config_RamDamagePerSecond = 4,  // an enemy touching the sprinting player
    Config_NukeDamage = 5,
    Config_NukeShareOfHP = 6,
    Config_PlaneText = 11,          // planes 0..2: 11 + plane index
    Config_BulletUpgradeText = 14,  // a format with the damage now and after the upgrade
    Config_GoodsText = 15,          // shop goods 1..5: 14 + good index
    Config_BestScoreHintLast = 29,  // settlement hints 21..29 after a new best score
    Config_HintLast = 39,           // settlement hints 31..39 otherwise
    Config_BulletAtCapText = 40,
    Config_WaveSeconds = 41,
    Config_BigDudeSeconds = 42,
    Config_BossSeconds = 43,
    Config_SprintWaveSeconds = 44,
    Config_FodderStepPerFrame = 45,
    Config_SprintDropChance = 46,  // percent
    Config_NukeDropChance = 47,
    Config_MagnetDropChance = 48,
    Config_DoubleAttackDropChance = 49,
};

/// How many hints each of the two settlement ranges holds.
inline constexpr int kConfigHintCount = 9;
