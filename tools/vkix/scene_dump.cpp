/*
 * Walks a scene file chunk by chunk, printing one indented line per fact, and then loads the same
 * file through the player's code on a headless show. The walk reads straight through the input in
 * file order: the vkix header, the object chunks, then the material list, and each node is read
 * whole before its fields are printed. Positions and sizes are therefore noted before a chunk is
 * opened. Both passes report failure by raising; runDump turns what was raised into text, picks
 * one message and returns the exit code.
 */
#include "vkix/scene_dump.h"

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "base/error.h"
#include "io/file_reader.h"
#include "render/warpper.h"
#include "scene/bone.h"
#include "scene/camera.h"
#include "io/chunk_reader.h"
#include "scene/light.h"
#include "scene/material.h"
#include "scene/mesh.h"
#include "scene/scene.h"
#include "scene/scene_messages.h"
#include "scene/skinned_mesh.h"
#include "scene/target.h"
#include "vkix/headless_show.h"
#include "vkix/vkix_messages.h"

namespace vkix {
namespace {

using io::chunkId;
using io::ChunkId;

// An id for the listing: printable bytes as they are, others as \xNN.
std::string idText(ChunkId id) {
    // The low byte of the id is its first character, so the shifts run upward from bit 0:
    // 0x0068734D gives the bytes 4D 73 68 00 and the text "Msh\x00".
    std::string text;
    for (int i = 0; i < 4; ++i) {
        const unsigned char byte = static_cast<unsigned char>((id >> (8 * i)) & 0xFF);
        if (byte >= 0x20 && byte < 0x7F) {
            text += static_cast<char>(byte);
        } else {
            text += base::formatText("\\x%02X", byte);
        }
    }
    return text;
}

// The size field of the chunk at the reader's position, without moving it;
// -1 when the file ends first (the reader that follows raises then).
std::int32_t peekChunkSize(io::FileReader& reader) {
    // A header is eight bytes, the id and then the size with its low byte first, so 34 12 00 00 is
    // 0x1234, or 4660. The position is restored before the short read is tested, so the caller
    // finds the reader where it was in both cases. The bytes are widened to unsigned so that
    // shifting a high last byte by 24 stays defined.
    const std::int32_t position = reader.tell();
    unsigned char header[8];
    const bool whole = reader.read(header, 8) == 8;
    reader.seek(position, io::kSeekStart);
    if (!whole) return -1;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(header[4]) | std::uint32_t{header[5]} << 8 |
                                     std::uint32_t{header[6]} << 16 | std::uint32_t{header[7]} << 24);
}

// Only x, y and z are shown; the fourth component of the vector is left out.
std::string vec3Text(const anim::Vec4& v) { return base::formatText("(%g, %g, %g)", v.x, v.y, v.z); }

// The unit is given in the singular and gets its "s" here: three keys from 0 to 2000 give "3 keys,
// 0..2000 ms". A single entry prints only its first time, as in "1 key at 0 ms".
std::string timeRange(std::int32_t first, std::int32_t last, std::int32_t count, const char* unit) {
    if (count == 1) return base::formatText("1 %s at %d ms", unit, first);
    return base::formatText("%d %ss, %d..%d ms", count, unit, first, last);
}

// "keyed, 3 keys, 0..2000 ms" or "sampled, 31 samples every 33 ms, 0..990 ms".
template <typename Track>
std::string trackForm(const Track& track) {
    // A sampled track keeps its range in fields of its own, so no key is touched and a count of
    // zero is harmless here.
    if (track.isSampled())
        return base::formatText("sampled, %d samples every %d ms, %d..%d ms", track.count, track.samplePeriod,
                               track.startTime, track.endTime);
    // Must come before the line below, which would index keys[-1] for an empty track.
    if (track.count == 0) return "keyed, no keys";
    return "keyed, " + timeRange(track.keys[0].time, track.keys[track.count - 1].time, track.count, "key");
}

// Holds the input and the output stream for one walk. The methods share the reader's position as
// their state, so calls that read must stay in file order; the describing methods only print nodes
// already read.
class TreePrinter {
public:
    TreePrinter(io::ChunkInput& input, std::FILE* out) : input_(input), out_(out) {}

    // vkix: start, end, N, N - 1 object chunks, MLst
    void scene() {
        // Taken before openChunk, which moves the reader past the header.
        const std::int32_t position = input_.reader().tell();
        const std::int32_t size = peekChunkSize(input_.reader());
        const io::ChunkEnd end = io::openChunk(input_, chunkId("vkix"));
        const std::int32_t startTicks = io::readInt32(input_);
        const std::int32_t endTicks = io::readInt32(input_);
        const std::int32_t countField = io::readInt32(input_);
        line(0, "vkix @%d size %d: start %d ticks = %d ms, end %d ticks = %d ms, object count field %d (%d objects)",
             position, size, startTicks, scene::millisecondsFromTicks(startTicks), endTicks,
             scene::millisecondsFromTicks(endTicks), countField, countField > 1 ? countField - 1 : 0);
        // The field holds one more than the number of objects: 4 means objects 0, 1 and 2. A field
        // of 1, 0 or less runs no turn, matching the 0 printed above.
        for (std::int32_t number = 0; number + 1 < countField; ++number) object(number);
        materials();
        // The closing line is printed only once closeChunk has returned, so a chunk that makes it
        // raise leaves no such line in the listing.
        io::closeChunk(input_, chunkId("vkix"), end);
        closes(0);
    }

private:
    // object number, parent index, reserved, kind content
    void object(std::int32_t expectedNumber) {
        // Noted before the header is read, because the listing gives the offset where the chunk
        // starts.
        const std::int32_t position = input_.reader().tell();
        ChunkId id = 0;
        const io::ChunkEnd end = io::openAnyChunk(input_, id);
        const std::int32_t number = io::readInt32(input_);
        // An object's number has to equal its place in the list. The line is printed before
        // raising, so the listing ends at the offending chunk, with both numbers on it.
        if (number != expectedNumber) {
            line(1, "[%d] %s @%d: object number %d", expectedNumber, idText(id).c_str(), position, number);
            base::raiseError(scene::kObjectNumberMessage);
        }
        const std::int32_t parent = io::readInt32(input_);
        io::readInt32(input_);  // reserved
        // The size is worked out from the chunk's end by taking off the start and the 8 header
        // bytes: a chunk at 100 that ends at 160 shows 52.
        line(1, "[%d] %s @%d size %d, parent %d", number, idText(id).c_str(), position, end - position - 8, parent);
        std::unique_ptr<scene::SceneNode> node = nodeFor(id);
        // An unknown kind is not an error. Its content is skipped to the chunk's end, so
        // closeChunk and the next object start from the right place.
        if (node == nullptr) {
            line(3, "unknown kind: a plain node, its content skipped");
            io::skipTo(input_, end);
        } else {
            // The read takes all of the node's content from the input; describe then works from
            // the filled node and reads nothing.
            node->read(input_);
            describe(id, *node);
        }
        io::closeChunk(input_, id, end);
        closes(3);
    }

    // The concrete type made for each id must agree with the cast for that id in describe. A new
    // kind needs a case in both; with one only here, the node would be read but nothing printed
    // about it.
    static std::unique_ptr<scene::SceneNode> nodeFor(ChunkId id) {
        switch (id) {
            case chunkId("Def "): return std::make_unique<scene::SkinnedMesh>();
            case chunkId("Msh "): return std::make_unique<scene::Mesh>();
            case chunkId("Skl "): return std::make_unique<scene::Bone>();
            case chunkId("Cam "): return std::make_unique<scene::Camera>();
            case chunkId("Trgt"): return std::make_unique<scene::Target>();
            case chunkId("Lght"): return std::make_unique<scene::Light>();
            default: return nullptr;
        }
    }

    // The casts are unchecked and rely on nodeFor having made the node for this same id.
    void describe(ChunkId id, const scene::SceneNode& node) {
        switch (id) {
            case chunkId("Msh "): return mesh(static_cast<const scene::Mesh&>(node));
            case chunkId("Def "): return skinnedMesh(static_cast<const scene::SkinnedMesh&>(node));
            case chunkId("Skl "): return bone(static_cast<const scene::Bone&>(node));
            case chunkId("Cam "): return camera(static_cast<const scene::Camera&>(node));
            case chunkId("Trgt"): return target(static_cast<const scene::Target&>(node));
            case chunkId("Lght"): return light(static_cast<const scene::Light&>(node));
            default: return;
        }
    }

    void meshData(const char* name, const scene::MeshData& mesh) {
        line(3, "'%s': material %d, %d positions, %d faces, %d texture coordinates, %d colours, %d normals", name,
             mesh.materialId, mesh.positionCount, mesh.faceCount, mesh.texCoordCount, mesh.colorCount,
             mesh.normalCount);
    }

    void transform(const scene::TransformTracks& tracks) {
        vectorTrack("Pos ", "position", tracks.positionTrack);
        rotationTrack(tracks.rotationTrack);
        vectorTrack("Scl ", "scale", tracks.scaleTrack);
    }

    // The matrix is printed as four rows of three; the fourth column is not shown.
    void mesh(const scene::Mesh& node) {
        meshData(node.name, node.mesh);
        transform(node.tracks);
        const anim::Matrix4& m = node.offset;
        line(3, "offset rows (%g, %g, %g) (%g, %g, %g) (%g, %g, %g) (%g, %g, %g)", m(0, 0), m(0, 1), m(0, 2),
             m(1, 0), m(1, 1), m(1, 2), m(2, 0), m(2, 1), m(2, 2), m(3, 0), m(3, 1), m(3, 2));
    }

    // No tracks are listed for this kind, only the mesh counts and the number of influences beside
    // the number of positions.
    void skinnedMesh(const scene::SkinnedMesh& node) {
        meshData(node.name, node.mesh);
        line(3, "skin: %zu influences on %d positions", node.skin.influences.size(), node.mesh.positionCount);
    }

    // Bones hold plain samples, not tracks, so the range goes through timeRange directly and the
    // period gets a line of its own.
    void bone(const scene::Bone& node) {
        line(3, "'%s': %s", node.name,
             timeRange(node.startTime, node.endTime, node.sampleCount, "sample").c_str());
        line(3, "samples every %d ms", node.samplePeriod);
    }

    // A target index of -1 marks a free camera. That choice decides what is listed: a free camera
    // shows its rotation track and no roll, a camera with a target shows roll and no rotation.
    void camera(const scene::Camera& node) {
        line(3, "'%s', target %d (%s camera)", node.name, node.targetIndex, node.targetIndex == -1 ? "free" : "target");
        vectorTrack("Pos ", "position", node.positionTrack);
        if (node.targetIndex == -1) rotationTrack(node.rotationTrack);
        vectorTrack("Scl ", "scale", node.scaleTrack);
        floatTrack("field of view", node.fovTrack);
        if (node.targetIndex != -1) floatTrack("roll", node.rollTrack);
        line(3, "near %g, far %g", node.nearPlane, node.farPlane);
    }

    void target(const scene::Target& node) {
        line(3, "'%s'", node.name);
        transform(node.tracks);
    }

    void light(const scene::Light& node) {
        static const char* const kTypes[] = {"point", "spot", "directional"};
        // Keeps the index inside kTypes. Any other number is shown as a point light with the raw
        // value beside it, so type 7 prints "point light (type 7)".
        const bool known = node.lightType >= 0 && node.lightType <= 2;
        line(3, "'%s', target %d, %s light (type %d), multiplier %g, hotspot %g, falloff %g", node.name,
             node.targetIndex, known ? kTypes[node.lightType] : "point", node.lightType, node.multiplier,
             node.hotspot, node.falloff);
        vectorTrack("Pos ", "position", node.positionTrack);
        // As with the camera, rotation is listed only when there is no target.
        if (node.targetIndex == -1) rotationTrack(node.rotationTrack);
        vectorTrack("Scl ", "scale", node.scaleTrack);
        vectorTrack("Pos ", "colour", node.colorTrack);
    }

    // The id is fixed text passed by the caller, not read from the file. The value after "from" is
    // the track's current value as the read left it.
    void vectorTrack(const char* id, const char* role, const anim::VectorTrack& track) {
        line(3, "%s %s: %s, from %s", id, role, trackForm(track).c_str(), vec3Text(track.current).c_str());
    }
    void rotationTrack(const anim::RotationTrack& track) {
        const anim::Quat& q = track.current;
        line(3, "Rot  rotation: %s, from (w %g, x %g, y %g, z %g)", trackForm(track).c_str(), q.w, q.x, q.y, q.z);
    }
    void floatTrack(const char* role, const anim::FloatTrack& track) {
        line(3, "Flt  %s: %s, from %g", role, trackForm(track).c_str(), track.current);
    }

    // MLst: M, then M "Mtl " chunks
    void materials() {
        const std::int32_t position = input_.reader().tell();
        const std::int32_t size = peekChunkSize(input_.reader());
        const io::ChunkEnd end = io::openChunk(input_, chunkId("MLst"));
        const std::int32_t count = io::readInt32(input_);
        line(1, "MLst @%d size %d: %d materials", position, size, count);
        // Unlike the object count in the vkix header, this count is the exact number of chunks
        // that follow.
        for (std::int32_t i = 0; i < count; ++i) material(i);
        io::closeChunk(input_, chunkId("MLst"), end);
        closes(3);
    }

    void material(std::int32_t number) {
        const std::int32_t position = input_.reader().tell();
        // Peeking leaves the reader at the chunk's header, where material.read has to start: it
        // takes the whole chunk itself, so there is no open or close here.
        const std::int32_t size = peekChunkSize(input_.reader());
        line(3, "[%d] Mtl  @%d size %d", number, position, size);
        scene::Material material;
        material.read(input_, number);
        line(5, "'%s': ambient %s, diffuse %s, specular %s", material.name, vec3Text(material.ambient).c_str(),
             vec3Text(material.diffuse).c_str(), vec3Text(material.specular).c_str());
        line(5, "transparency %g, blend mode %d, two-sided %s, wireframe %s", material.transparency,
             material.blendMode, material.twoSided ? "on" : "off", material.wireframe ? "on" : "off");
        // An entry with a negative slot is left out of the listing.
        for (const scene::MaterialMap& map : material.maps)
            if (map.slot >= 0) line(5, "map slot %d: '%s', amount %g", map.slot, map.fileName, map.amount);
        closes(5);
    }

    void closes(int depth) { line(depth, "closes at its size"); }

    // Indents by two spaces per level, so depth 3 gives six. Strings must be passed as c_str(),
    // since the arguments go on to a printf-style formatter; a temporary string lives until the
    // call has ended.
    template <typename... Args>
    void line(int depth, const char* format, Args... args) {
        std::fprintf(out_, "%*s", 2 * depth, "");
        // Without arguments the text is written as it stands, so a percent sign in it needs no
        // doubling.
        if constexpr (sizeof...(Args) == 0) {
            std::fputs(format, out_);
        } else {
            std::fputs(base::formatText(format, args...).c_str(), out_);
        }
        std::fputc('\n', out_);
    }

    // Neither is owned: both must outlive the printer, and the stream is not closed here.
    io::ChunkInput& input_;
    std::FILE* out_;
};

// The text a call raises; empty when it raises nothing. A null text (a quiet
// end) is not something a reader raises, and counts as nothing.
template <typename Call>
std::string raisedBy(Call call) {
    // Only RaisedError is turned into text; any other exception passes through to the caller.
    try {
        call();
    } catch (const base::RaisedError& error) {
        return error.isNull() ? std::string() : std::string(error.text());
    }
    return {};
}

// The walk, on the file named on the command line: a loose file, as the tool
// opens no archive.
void walkFile(const std::string& name) {
    io::FileReader reader;
    reader.open(name, nullptr);
    io::ChunkInput input(reader);
    input.takeFileEnd();
    printSceneTree(input, stdout);
}

// Loads the file as the player does, on a headless show, with the show folder
// as the working folder so the textures it names are found as they would be.
void loadAsPlayer(const std::string& name, const std::string& showDir) {
    // Resolved before chdir, because a relative name would afterwards be looked up from the show
    // folder. With no show folder given, the file's own folder is used. The working folder stays
    // changed after the function returns.
    const std::string absolute = std::filesystem::absolute(name).string();
    const std::string folder =
        showDir.empty() ? std::filesystem::absolute(name).parent_path().string() : showDir;
    if (chdir(folder.c_str()) != 0) base::raiseError(kShowFolderMessage, folder.c_str());
    // The show is declared before the scene, which uses its parts, so the scene is destroyed
    // first.
    const std::unique_ptr<render::Warpper> show = openHeadlessShow();
    scene::Scene loaded(&show->parts());
    loaded.load(absolute.c_str());
    std::printf("loaded by the player: %d nodes, %d materials, %d textures, camera %s, end time %d ms\n",
                loaded.nodeCount, loaded.materialCount, show->parts().resources().textures().count(),
                loaded.camera ? ("'" + std::string(loaded.camera->name) + "'").c_str() : "none", loaded.endTime);
}

}  // namespace

void printSceneTree(io::ChunkInput& input, std::FILE* out) { TreePrinter(input, out).scene(); }

int runDump(const Options& options) {
    // The walk's failure is kept, not reported yet, so the load still runs on a file the walk
    // could not finish.
    std::string failure = raisedBy([&] { walkFile(options.input); });
    // The player's own load decides the message (the walk's stands only when
    // the loader finds nothing); a file that is not there has said so already.
    if (std::filesystem::is_regular_file(options.input)) {
        const std::string playerFailure = raisedBy([&] { loadAsPlayer(options.input, options.showDir); });
        if (!playerFailure.empty()) failure = playerFailure;
    }
    // The listing is buffered on standard output; flushing it first keeps the failure line after
    // it when both streams go to the same place.
    std::fflush(stdout);
    if (failure.empty()) return 0;
    base::reportFailure(failure.c_str());
    return 1;
}

}  // namespace vkix
