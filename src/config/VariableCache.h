#pragma once

/// Plain copies of the eleven values that drawing and physics read many times a frame.
///
/// Change callbacks keep the three flags and five of the numbers current; refreshVariableCache,
/// run once a frame, brings every number up to date, including those derived through expressions
/// from variables that have no callback here (_tankRadius follows _tankLength).

#include <cstdint>
#include <string>

namespace vorlak {

struct VariableCache {
    static inline bool blend = false;               ///< "blend"
    static inline bool displayMainFlags = false;    ///< "displayMainFlags"
    static inline bool enhancedRadar = false;       ///< "enhancedradar"
    static inline float maxLOD = 0.0f;              ///< _maxLOD
    static inline float tankHeight = 0.0f;          ///< _tankHeight
    static inline float flagRadius = 0.0f;          ///< _flagRadius
    static inline float flagPoleSize = 0.0f;        ///< _flagPoleSize
    static inline float flagPoleWidth = 0.0f;       ///< _flagPoleWidth
    static inline float tankRadius = 0.0f;          ///< _tankRadius
    static inline std::int32_t linedRadarShots = 0; ///< "linedradarshots", truncated
    static inline std::int32_t sizedRadarShots = 0; ///< "sizedradarshots", truncated
};

/// Registers the change callbacks and fills the numbers; once, right after the game variables'
/// defaults are loaded. The flags stay false until their variables are first set.
void initVariableCache();

/// Brings every cached number up to date; once a frame.
void refreshVariableCache();

/// The change callbacks of the flags and of the five numbers.
void onCachedFlagChanged(const std::string& name, void* userData);
void onCachedNumberChanged(const std::string& name, void* userData);

/// A float truncated toward zero to 32 bits; not a number and values out of range give
/// -2147483648.
std::int32_t truncateToInt32(float value);

} // namespace vorlak
