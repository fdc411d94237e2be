// One writer under fuzz: a fuzzed input is loaded, saved, loaded into a fresh
// scene and saved again. The two files must be equal, the reloaded scene must
// pass the integrity check, and the scenes must agree within the format's
// precision (QN_PRECISION, relative). A format that carries every object
// (QN_FACES_ONLY 0) is compared whole when the first save left nothing out.
// A format that carries only faces is compared on its faces whatever the box
// said: every triangle and parallelogram of the first scene comes back as
// triangles on the same corners in the same winding, with its attribute's
// name (QN_NAMES_BACK) and diffuse colour (within QN_COLOUR_PRECISION, when
// not 0); points that no face uses do not come back, and any other object
// must be counted in the box.
#include QN_FORMAT_HEADER

#include <algorithm>
#include <math.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "fuzz/host/nativehost.h"
#include "fuzz/targets/fuzzfile.h"
#include "scene/util.h"
#include "tests/support/integrity.h"
#include "tests/support/sceneview.h"

namespace {

using qntest::FaceView;
using qntest::ObjectView;
using qntest::SceneView;

bool close(double a, double b)
{
    const double scale = fmax(1.0, fmax(fabs(a), fabs(b)));
    return fabs(a - b) <= QN_PRECISION * scale;
}

[[noreturn]] void differ(const char* what, long index, long field)
{
    fprintf(stderr, "==qnfuzz== round trip changed the scene: %s (object %ld, field %ld)\n", what, index, field);
    abort();
}

void compareScenes(const SceneView& firstScene, const SceneView& secondScene)
{
    const std::vector<ObjectView> firstObjects = qntest::ByKind(firstScene.objects);
    const std::vector<ObjectView> secondObjects = qntest::ByKind(secondScene.objects);
    if (firstObjects.size() != secondObjects.size())
        differ("object count", long(firstObjects.size()), long(secondObjects.size()));
    for (size_t i = 0; i < firstObjects.size(); ++i) {
        const ObjectView& a = firstObjects[i];
        const ObjectView& b = secondObjects[i];
        if (a.kind != b.kind)
            differ("kind", long(i), 0);
        // A format that makes an attribute for each surface it meets, in the
        // order it meets them, numbers them anew; then the surfaces must
        // still agree. Numbers are compared only where the tables are alike.
        if (firstScene.attributeColours == secondScene.attributeColours && a.attribute != b.attribute)
            differ("attribute", long(i), 0);
        for (int k = 0; k < 3; ++k)
            if (!close(a.colour[k], b.colour[k]))
                differ("attribute colour", long(i), k);
        for (size_t k = 0; k < a.values.size(); ++k)
            if (!close(a.values[k], b.values[k]))
                differ("value", long(i), long(k));
    }
}

// ---------------------------------------------------------------- faces only

// Whether the format brings a face's attribute name back: never, always, or
// only a printable name (a text format may write a name that is empty or
// holds control characters in a form of its own).
bool nameComesBack(const std::string& name)
{
    if (QN_NAMES_BACK != 2)
        return QN_NAMES_BACK == 1;
    if (name.empty())
        return false;
    for (char c : name)
        if (static_cast<unsigned char>(c) < ' ' || c == 0x7F)
            return false;
    return true;
}

// A text format that names groups by attribute writes a name that an
// earlier group of the file already has with "~" and the attribute's number
// behind as much of it as fits, so that the attributes do not merge.
bool distinguished(const std::string& name, const std::string& written)
{
    const size_t mark = written.find('~');
    return QN_NAMES_BACK == 2 && mark != std::string::npos && mark > 0 && name.compare(0, mark, written, 0, mark) == 0;
}

// The same attribute as far as the format carries it.
bool sameAttribute(const FaceView& a, const FaceView& b)
{
    if (nameComesBack(a.name) && a.name != b.name && !distinguished(a.name, b.name))
        return false;
    if (QN_COLOUR_PRECISION > 0)
        for (int k = 0; k < 3; ++k)
            if (!(fabs(a.colour[k] - b.colour[k]) <= QN_COLOUR_PRECISION))
                return false;
    return true;
}

void compareFaces(const std::vector<FaceView>& first, const std::vector<FaceView>& second)
{
    if (first.size() != second.size())
        differ("face count", long(first.size()), long(second.size()));
    for (size_t i = 0; i < first.size(); ++i)
        for (int k = 0; k < 9; ++k)
            if (!close(first[i].corners[k], second[i].corners[k]))
                differ("corner", long(i), k);
    // Each run of faces on the same corners: every face of the first scene
    // finds one of its own attribute in the second.
    for (size_t start = 0, end; start < first.size(); start = end) {
        end = start + 1;
        while (end < first.size() && std::equal(first[start].corners, first[start].corners + 9, first[end].corners))
            ++end;
        std::vector<bool> taken(end - start, false);
        for (size_t i = start; i < end; ++i) {
            size_t k = 0;
            while (k < taken.size() && (taken[k] || !sameAttribute(first[i], second[start + k])))
                ++k;
            if (k == taken.size())
                differ("attribute name or colour", long(i), 0);
            taken[k] = true;
        }
    }
}

void load(const std::string& path, const char* stage)
{
    StartNativeScene();
    PluginState state;
    TakePluginBlock(&state, &HostBlock, QN_CACHING);
    const PluginHost host = NativeHost();
    QN_LOAD(&host, &state, path.c_str());
    const std::string fault = qntest::SceneIntegrityFault();
    if (!fault.empty())
        IntegrityFailed(stage, fault);
}

void save(const std::string& path)
{
    remove(path.c_str());
    PluginState state;
    TakePluginBlock(&state, &HostBlock, QN_CACHING);
    const PluginHost host = NativeHost();
    QN_SAVE(&host, &state, path.c_str());
}

void roundTrip(const uint8_t* data, size_t size)
{
    static const std::string input = ScratchPath("input." QN_EXTENSION);
    // One name for both saves: a format that names its files inside
    // (a material library, say) writes the same names twice.
    static const std::string saved = ScratchPath("saved." QN_EXTENSION);
    WriteScratch(input, data, size);

    load(input, "fuzzed input");
    const SceneView first = qntest::ViewScene();
    long others = 0;
    const std::vector<FaceView> firstFaces = QN_FACES_ONLY ? qntest::ViewFaces(&others) : std::vector<FaceView>();
    ForgetBoxes();
    save(saved);
    const bool leftOut = !NativeBoxes().empty();
    if (others > 0 && !leftOut)
        differ("objects that are no faces left out without a word", others, 0);
    std::string firstFile;
    if (!ReadScratch(saved, &firstFile))
        return;  // nothing to save, and said so

    load(saved, "first save");
    const SceneView second = qntest::ViewScene();
    if (QN_FACES_ONLY)
        compareFaces(firstFaces, qntest::ViewFaces(&others));
    save(saved);
    std::string secondFile;
    if (!ReadScratch(saved, &secondFile) || secondFile != firstFile) {
        size_t at = 0;
        while (at < firstFile.size() && at < secondFile.size() && firstFile[at] == secondFile[at])
            ++at;
        fprintf(stderr, "==qnfuzz== the second save differs from the first at byte %zu (sizes %zu, %zu)\n", at,
                firstFile.size(), secondFile.size());
        abort();
    }
    if (!QN_FACES_ONLY && !leftOut)
        compareScenes(first, second);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    roundTrip(data, size);
    EndNativeScene();
    return 0;
}
