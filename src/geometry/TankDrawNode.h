#pragma once

/// The pieces that draw a tank from its display lists, one class per level of detail.
///
/// Every level keeps, for each size variant, a block of five display lists (one per part), shared by
/// all tanks, compiled on first use with the model scaled for the variant and compiled again when
/// the variant's scale has changed since. Destroying any draw node of a level frees that level's
/// lists; a new GL context makes them forgotten, since their names went with the old one. While the
/// tank explodes, each part turns about its own pivot and slides away along the ground.

#include "geometry/models/tank/TankModelScale.h"
#include "render/DrawNode.h"

#include <array>

namespace vorlak {

class TankSceneNode;

enum class TankPart : int { Body = 0, Barrel = 1, Turret = 2, LeftTread = 3, RightTread = 4 };
inline constexpr int kTankPartCount = 5;

/// One level's blocks of lists, by size variant.
struct TankListBlocks {
    std::array<int, kTankSizeCount> bases{-1, -1, -1, -1, -1};
    std::array<int, kTankSizeCount> scaleGenerations{};
    std::array<int, kTankSizeCount> contextGenerations{};
};

class TankDrawNode : public DrawNode {
public:
    explicit TankDrawNode(const TankSceneNode& tank);
    TankDrawNode(const TankDrawNode&) = delete;
    TankDrawNode& operator=(const TankDrawNode&) = delete;
    ~TankDrawNode() override;

    void draw() override;
    const float* anchorPoint() const override;

    /// The first of the five list names of the variant, compiled when needed.
    virtual int buildLists(TankSize size) = 0;
    /// Deletes the level's lists of every variant.
    virtual void freeLists() = 0;
    /// Forgets the level's lists without deleting them, after the context was made anew.
    virtual void forgetLists() = 0;

    void setShadow() { shadow = true; }
    void setSortFlags(bool eyeBelow, bool eyeInFront);
    bool isEyeBelow() const { return eyeBelow; }
    bool isEyeInFront() const { return eyeInFront; }

    struct Spin {
        std::array<float, 3> axis;
        float degrees;
    };

    /// The part pivots of the explosion, model units.
    static const std::array<float, 3>& partCentre(TankPart part);

    using PartRoutine = void (*)();

protected:
    /// What the level's buildLists and freeLists do with the level's blocks and routines.
    static int buildBlock(TankListBlocks& blocks, TankSize size,
                          const std::array<PartRoutine, kTankPartCount>& routines);
    static void freeBlocks(TankListBlocks& blocks);
    static void forgetBlocks(TankListBlocks& blocks);

private:
    static void freeListsCallback(void* self);
    void drawPart(TankPart part);
    void drawPartsSorted();
    void drawTurretLights();

    const TankSceneNode& tank;
    bool shadow = false;
    bool eyeBelow = false;
    bool eyeInFront = false;
    bool exploding = false;
    float explosionProgress = 0.0f;
    int listBase = -1;
    std::array<std::array<float, 2>, kTankPartCount> offsets{};
    std::array<Spin, kTankPartCount> spins{};
};

class LowDetailTankDrawNode : public TankDrawNode {
public:
    using TankDrawNode::TankDrawNode;
    ~LowDetailTankDrawNode() override;
    int buildLists(TankSize size) override;
    void freeLists() override;
    void forgetLists() override;
    static const TankListBlocks& listBases();
};

class MediumDetailTankDrawNode : public TankDrawNode {
public:
    using TankDrawNode::TankDrawNode;
    ~MediumDetailTankDrawNode() override;
    int buildLists(TankSize size) override;
    void freeLists() override;
    void forgetLists() override;
    static const TankListBlocks& listBases();
};

class HighDetailTankDrawNode : public TankDrawNode {
public:
    using TankDrawNode::TankDrawNode;
    ~HighDetailTankDrawNode() override;
    int buildLists(TankSize size) override;
    void freeLists() override;
    void forgetLists() override;
    static const TankListBlocks& listBases();
};

} // namespace vorlak
