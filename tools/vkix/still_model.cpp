/*
 * Decides whether a scene has any motion by comparing each track's later values with its first,
 * and can give a scene a fixed length. anythingMoves dispatches on the node's kind, and each kind
 * names the tracks that count for it. Comparisons are exact, so the smallest change counts as
 * motion.
 */
#include "vkix/still_model.h"

#include <cmath>
#include <variant>

#include "scene_writer/scene_writer.h"

namespace vkix {
namespace {

namespace sw = scene_writer;

bool same(float a, float b) { return a == b; }
bool same(const sw::Vec3& a, const sw::Vec3& b) { return a == b; }
bool same(const sw::Quat4& a, const sw::Quat4& b) { return a.w == b.w && a.x == b.x && a.y == b.y && a.z == b.z; }
// Key times are ignored: keys with equal values at different times do not move anything.
bool same(const sw::FloatKey& a, const sw::FloatKey& b) { return a.value == b.value; }
bool same(const sw::VectorKey& a, const sw::VectorKey& b) { return a.value == b.value; }
// A rotation key is a turn from the one before: a later key that turns is a change.
bool same(const sw::RotationKey&, const sw::RotationKey& later) { return later.angle == 0; }

template <typename Key, typename Sample>
bool moves(const sw::Track<Key, Sample>& track) {
    if (track.sampled) {
        for (const Sample& sample : track.samples)
            if (!same(sample, track.samples.front())) return true;
        return false;
    }
    // The first key is skipped, not compared with itself: a rotation key is judged by its own
    // angle, so a lone first key of 90 degrees would otherwise count as motion. Argument order
    // matters for the same reason. Empty tracks never reach front().
    for (const Key& key : track.keys)
        if (&key != &track.keys.front() && !same(track.keys.front(), key)) return true;
    return false;
}

template <typename Placed>
bool placementMoves(const Placed& node) {
    return moves(node.position) || moves(node.rotation) || moves(node.scale);
}

bool nodeMoves(const sw::TargetNode& node) { return placementMoves(node); }
bool nodeMoves(const sw::MeshNode& node) { return placementMoves(node); }
bool nodeMoves(const sw::CameraNode& node) { return placementMoves(node) || moves(node.fov) || moves(node.roll); }
bool nodeMoves(const sw::LightNode& node) { return placementMoves(node) || moves(node.color); }
bool nodeMoves(const sw::SkinnedMeshNode&) { return false; }  // its bones move it
bool nodeMoves(const sw::RawNode&) { return false; }
bool nodeMoves(const sw::BoneNode& node) {
    for (const sw::BoneSample& sample : node.samples)
        if (!(sample.position == node.samples.front().position) || !same(sample.rotation, node.samples.front().rotation))
            return true;
    return false;
}

}  // namespace

bool anythingMoves(const sw::SceneFile& file) {
    // Each kind in the variant needs a nodeMoves overload, or the visit does not compile.
    for (const sw::Node& node : file.nodes)
        if (std::visit([](const auto& kind) { return nodeMoves(kind); }, node)) return true;
    return false;
}

void setStillLength(sw::SceneFile& file, double seconds) {
    file.startTicks = 0;
    // Rounded to whole milliseconds before the conversion to ticks: 2.5 seconds becomes 2500 ms.
    file.endTicks = sw::ticksFromMilliseconds(static_cast<std::int32_t>(std::lround(seconds * 1000)));
}

}  // namespace vkix
