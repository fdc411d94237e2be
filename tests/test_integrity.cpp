// The scene integrity check that the format tests and the fuzz runs apply
// after every load: a sound scene passes, and each kind of damage is found.
#include <math.h>
#include <string.h>

#include <functional>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "scene/util.h"
#include "tests/support/integrity.h"
#include "tests/support/testsupport.h"

namespace {

using qntest::LoadScope;
using qntest::SceneIntegrityFault;

const double NaN = std::numeric_limits<double>::quiet_NaN();
const double Inf = std::numeric_limits<double>::infinity();

// A scene with records of every kind, each sound: points 0..5, attribute 1,
// objects 0..6 of kinds 1..7.
class IntegrityTest : public qntest::MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        for (int i = 0; i < 6; ++i) {
            const int32_t p = NewPoint(window());
            PointTable[p]->x = i;
        }
        const int16_t attribute = NewAttribute();
        snprintf(AttributeTable[attribute]->name, ATTRIBUTE_NAME_SIZE, "Skin");
        for (int32_t kind = OBJ_KIND_MIN; kind <= OBJ_KIND_MAX; ++kind)
            object(NewObject(kind)).sphere.center = kind - 1;  // every kind keeps a point index here or below
        for (int32_t o : {1, 4}) {
            object(o).polygon.pointA = 0, object(o).polygon.pointB = 1, object(o).polygon.pointC = 2;
            object(o).polygon.attribute = attribute;
        }
        object(5).wave.center = 3;
        object(6).light.center = 4;
    }
    static ObjectRec& object(int32_t index) { return *ObjectTable[index]; }
};

TEST_F(IntegrityTest, SoundSceneHasNoFault)
{
    EXPECT_EQ(SceneIntegrityFault(), "");
    const LoadScope scope = {0, 0};
    EXPECT_EQ(SceneIntegrityFault(&scope), "");
}

struct Damage {
    const char* name;
    std::function<void()> apply;
    const char* expected;  // a part of the description
};

void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

class IntegrityDamageTest : public IntegrityTest, public ::testing::WithParamInterface<Damage> {
protected:
    void SetUp() override
    {
        IntegrityTest::SetUp();
        savedImageMap_ = ImageMap;
    }
    void TearDown() override
    {
        // The image map outlives the database: put back what the case broke.
        ImageMap = savedImageMap_;
        // A record put beyond the table's last one is not the store's to free.
        if (PointTable[LastPoint + 1]) {
            free(PointTable[LastPoint + 1]);
            PointTable[LastPoint + 1] = nullptr;
        }
        IntegrityTest::TearDown();
    }

private:
    ImageMapRec savedImageMap_;
};

TEST_P(IntegrityDamageTest, IsFound)
{
    GetParam().apply();
    const std::string fault = SceneIntegrityFault();
    EXPECT_NE(fault.find(GetParam().expected), std::string::npos) << fault;
    // The check only reads: the same fault is found again.
    EXPECT_EQ(SceneIntegrityFault(), fault);
}

ObjectRec& obj(int32_t index) { return *ObjectTable[index]; }

INSTANTIATE_TEST_SUITE_P(
    Cases, IntegrityDamageTest,
    ::testing::Values(
        Damage{"PointNaN", [] { PointTable[2]->y = NaN; }, "point 2 is not finite"},
        Damage{"CameraInfinite", [] { PointTable[PT_CAMERA]->z = -Inf; }, "point -1 is not finite"},
        Damage{"UnknownKind", [] { obj(3).header.kind = 8; }, "object 3 has kind 8"},
        Damage{"KindZero", [] { obj(0).header.kind = 0; }, "object 0 has kind 0"},
        Damage{"PointBeyondLast", [] { obj(1).polygon.pointC = LastPoint + 1; }, "object 1 refers to point 6"},
        Damage{"UserObjectOnReservedPoint", [] { obj(0).sphere.center = PT_CAMERA; }, "object 0 refers to point -1"},
        Damage{"CameraMarkerBelowReserved", [] { obj(CAMERA_MARKER).sphere.center = -4; },
               "object -1 refers to point -4"},
        Damage{"AttributeBeyondLast", [] { obj(4).parallelogram.attribute = 2; }, "object 4 refers to attribute 2"},
        Damage{"NegativeAttribute", [] { obj(2).annulus.attribute = -1; }, "object 2 refers to attribute -1"},
        Damage{"SphereRadius", [] { obj(0).sphere.radius = NaN; }, "object 0 (kind 1) value 0"},
        Damage{"AnnulusAngle", [] { obj(2).annulus.rotZ = Inf; }, "object 2 (kind 3) value 4"},
        Damage{"SuperQuadricScale", [] { obj(3).superq.scaleZ = NaN; }, "object 3 (kind 4) value 7"},
        Damage{"WaveDamping", [] { obj(5).wave.damping = NaN; }, "object 5 (kind 6) value 3"},
        Damage{"LightColour",
               [] {
                   const double blue = NaN;
                   memcpy(reinterpret_cast<char*>(&obj(6).light) + offsetof(LightSourceRec, color) + 16, &blue, 8);
               },
               "object 6 (kind 7) value 2"},
        Damage{"LightRadius", [] { obj(6).light.radius = Inf; }, "object 6 (kind 7) value 4"},
        Damage{"AttributeName", [] { memset(AttributeTable[1]->name, 'A', ATTRIBUTE_NAME_SIZE); },
               "attribute 1 name is not terminated"},
        Damage{"AttributeRefraction", [] { AttributeTable[1]->refraction = NaN; }, "attribute 1 value 11"},
        Damage{"GlobalTilt", [] { GlobalSettings->tilt = Inf; }, "global setting 14 is not finite"},
        Damage{"ImageMapName", [] { memset(ImageMap.name, 'x', IMAGE_NAME_SIZE); }, "image map name"},
        Damage{"ImageMapEdge", [] { ImageMap.edgeZ = NaN; }, "image map value 3"},
        Damage{"FractalTexture", [] { FractalTable[9].finalAtt = NaN; }, "texture table 6 slot 9 value 4"},
        Damage{"MarbleTexture", [] { MarbleTable[0].color[1] = Inf; }, "texture table 0 slot 0 value 1"},
        Damage{"MemoryUsed", [] { MemoryUsed += 1; }, "MemoryUsed"},
        Damage{"HoleInPoints",
               [] {
                   // The last point's slot is emptied while LastPoint stays.
                   PointTable[LastPoint + 1] = PointTable[LastPoint];
                   PointTable[LastPoint] = nullptr;
               },
               "point 5 missing"},
        Damage{"PointBeyondLastPoint",
               [] { PointTable[LastPoint + 1] = static_cast<PointRec*>(calloc(1, POINT_RECORD_SIZE)); },
               "present beyond LastPoint"},
        Damage{"CurrentAttribute", [] { CurrentAttribute = 2; }, "CurrentAttribute 2"},
        Damage{"LastAttribute", [] { LastAttribute = -1; }, "LastAttribute -1"}),
    [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

// Objects of one load may stand only on the points that load made.
TEST_F(IntegrityTest, ObjectsOfOneLoadReferOnlyToItsPoints)
{
    const LoadScope scope = {3, 5};  // points 3.. and objects 5.. are the load's
    EXPECT_EQ(SceneIntegrityFault(&scope), "");
    object(6).light.center = 2;  // a point from before the load
    EXPECT_NE(SceneIntegrityFault(&scope).find("object 6 refers to point 2 outside 3..5"), std::string::npos)
        << SceneIntegrityFault(&scope);
    EXPECT_EQ(SceneIntegrityFault(), "");  // sound as a scene
}

}  // namespace
