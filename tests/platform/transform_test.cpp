// Transforms: world values through parents, re-parenting that keeps them, Euler angles in
// [0, 360), active in the hierarchy.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "support/engine_fixture.h"

namespace bw {
namespace {

using test::World;

// Compares each component by itself against an absolute tolerance, because values that went
// through several parent matrices and back carry rounding errors.
void expectNear(Vec3 a, Vec3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST(Transform, WorldValuesComeThroughEveryParent) {
    World w;
    GameObject& top = w.object("Top", {10, 0, 0});
    top.setLocalScale({2, 2, 1});
    GameObject& mid = w.object("Mid", {1, 0, 0}, &top);
    mid.setLocalEuler({0, 0, 90});
    GameObject& leaf = w.object("Leaf", {1, 0, 0}, &mid);
    // Top stands at 10 and doubles x, so Mid's local 1 lands at 10 + 2 * 1 = 12.
    expectNear(mid.position(), {12, 0, 0});
    expectNear(leaf.position(), {12, 2, 0});  // mid's x axis points up, scaled by 2
    EXPECT_NEAR(leaf.euler().z, 90, 1e-3);
    expectNear(leaf.lossyScale(), {2, 2, 1});
}

TEST(Transform, SetPositionWritesTheWorldPlaceUnderAnyParent) {
    World w;
    GameObject& top = w.object("Top", {3, 1, 0});
    top.setLocalScale({2, 0.5f, 1});
    top.setLocalEuler({0, 0, 30});
    GameObject& leaf = w.object("Leaf", {}, &top);
    // The parent is moved, turned and scaled unevenly, so the local place comes out right only if
    // all three are undone, and in the right order.
    leaf.setPosition({-1, 4, 2});
    expectNear(leaf.position(), {-1, 4, 2});
}

struct ParentCase {
    Vec3 parentPosition;
    float parentAngle;
    Vec3 parentScale;
    friend void PrintTo(const ParentCase& c, std::ostream* os) {
        *os << "angle " << c.parentAngle << " scale " << c.parentScale.x << "," << c.parentScale.y;
    }
};

class Reparent : public ::testing::TestWithParam<ParentCase> {};

TEST_P(Reparent, KeepsTheWorldPositionRotationAndScale) {
    auto c = GetParam();
    World w;
    GameObject& p = w.object("P", c.parentPosition);
    p.setLocalEuler({0, 0, c.parentAngle});
    p.setLocalScale(c.parentScale);
    GameObject& o = w.object("O", {2, -1, 0.5f});
    o.setLocalEuler({0, 0, 20});
    o.setLocalScale({1.5f, 1.5f, 1});
    // The world values are read before the parent changes. Taking the object out again must then
    // bring them back from the local values that the first call wrote, so a loss in either
    // direction shows.
    Vec3 pos = o.position(), sc = o.lossyScale();
    float angle = o.euler().z;
    o.setParent(&p);
    EXPECT_EQ(o.parent(), &p);
    expectNear(o.position(), pos);
    EXPECT_NEAR(o.euler().z, angle, 1e-3);
    expectNear(o.lossyScale(), sc);
    o.setParent(nullptr);
    expectNear(o.position(), pos);
    EXPECT_NEAR(o.euler().z, angle, 1e-3);
    expectNear(o.lossyScale(), sc);
}

// The parents go from one that changes nothing, over a shift, a quarter turn, an uneven scale and
// a turn with an even scale, to one that is mirrored in x and turned by half a turn.
INSTANTIATE_TEST_SUITE_P(Table, Reparent,
                         ::testing::Values(ParentCase{{0, 0, 0}, 0, {1, 1, 1}},
                                           ParentCase{{5, -2, 1}, 0, {1, 1, 1}},
                                           ParentCase{{5, -2, 0}, 90, {1, 1, 1}},
                                           ParentCase{{-3, 4, 0}, 0, {2, 0.5f, 1}},
                                           ParentCase{{1, 1, 0}, 45, {2, 2, 1}},
                                           ParentCase{{0, 0, 0}, 180, {-1, 1, 1}}));

TEST(Transform, ReparentingWithoutKeepingTheWorldKeepsTheLocalValues) {
    World w;
    GameObject& p = w.object("P", {5, 0, 0});
    GameObject& o = w.object("O", {1, 0, 0});
    // With false the local place stays and the world place jumps instead: 5 + 1 = 6.
    o.setParent(&p, false);
    expectNear(o.localPosition(), {1, 0, 0});
    expectNear(o.position(), {6, 0, 0});
}

TEST(Transform, ReparentingRefusesALoop) {
    World w;
    GameObject& a = w.object("A");
    GameObject& b = w.object("B", {}, &a);
    // The call has to leave both links as they were. With A under B and B under A, a walk up the
    // parents, such as the one in builtAfresh, would never reach a null parent.
    a.setParent(&b);
    EXPECT_EQ(a.parent(), nullptr);
    EXPECT_EQ(b.parent(), &a);
}

struct AngleCase {
    float set;
    float read;
    friend void PrintTo(const AngleCase& c, std::ostream* os) { *os << c.set; }
};

class EulerReading : public ::testing::TestWithParam<AngleCase> {};

TEST_P(EulerReading, IsInZeroTo360) {
    World w;
    GameObject& o = w.object("O");
    o.setLocalEuler({0, 0, GetParam().set});
    EXPECT_NEAR(o.localEuler().z, GetParam().read, 1e-3);
    EXPECT_NEAR(o.euler().z, GetParam().read, 1e-3);
}

// Whole turns drop out: 450 reads as 90, and -1080, three turns back, as 0. The last case guards
// the open upper end: 360 - 0.00001 rounds to 360 in a float, yet the reading must be 0.
INSTANTIATE_TEST_SUITE_P(Table, EulerReading,
                         ::testing::Values(AngleCase{0, 0}, AngleCase{90, 90}, AngleCase{-90, 270},
                                           AngleCase{360, 0}, AngleCase{720, 0},
                                           AngleCase{-1080, 0}, AngleCase{450, 90},
                                           AngleCase{359.5f, 359.5f}, AngleCase{-0.00001f, 0}));

TEST(Transform, ActiveMeansItsOwnFlagAndEveryParents) {
    World w;
    GameObject& a = w.object("A");
    GameObject& b = w.object("B", {}, &a);
    GameObject& c = w.object("C", {}, &b);
    w.finish();
    EXPECT_TRUE(c.activeInHierarchy());
    a.setActive(false);
    EXPECT_FALSE(c.activeInHierarchy());
    EXPECT_TRUE(c.activeSelf());
    a.setActive(true);
    b.setActive(false);
    EXPECT_FALSE(c.activeInHierarchy());
    // C's own flag was true all along; only B above it was off. Under A, which is on again,
    // nothing holds it back.
    c.setParent(&a);
    EXPECT_TRUE(c.activeInHierarchy()) << "moved out from under the inactive parent";
}

TEST(Transform, MovingAnObjectUnderAnInactiveParentDeactivatesIt) {
    World w;
    GameObject& off = w.object("Off");
    GameObject& o = w.object("O");
    auto* p = o.add<test::Probe>();
    off.setActive(false);
    w.finish();
    EXPECT_EQ(p->enables, 1);
    // The count is read right after the call, with no step between, so it is the move itself that
    // tells the component it was disabled.
    o.setParent(&off);
    EXPECT_EQ(p->disables, 1);
    EXPECT_FALSE(o.activeInHierarchy());
}

// World matrices are kept between reads. Every change to the object or to any of its parents
// must show in the next read, bit for bit as the matrix built afresh from the local values.
struct Change {
    const char* name;
    int level;  // 0 the object itself, 1 its parent, 2 the parent's parent
    // The second object is used only by the changes that need a new parent; the others ignore it.
    void (*apply)(GameObject& changed, GameObject& elsewhere);
    friend void PrintTo(const Change& c, std::ostream* os) {
        *os << c.name << " at level " << c.level;
    }
};

class KeptWorld : public ::testing::TestWithParam<Change> {};

// Multiplies the local matrices from the object up to the root, each parent on the left, and reads
// no world matrix on the way, so a stale one cannot hide. The order of the products matters as
// well: float products grouped differently can differ in their last bits, and the tests compare
// exactly.
Mat4 builtAfresh(const GameObject& o) {
    Mat4 m = o.localMatrix();
    for (const GameObject* p = o.parent(); p; p = p->parent()) m = p->localMatrix() * m;
    return m;
}

TEST_P(KeptWorld, FollowsEveryChangeOfTheObjectAndItsParents) {
    const Change& c = GetParam();
    World w;
    GameObject& top = w.object("Top", {3, 1, 0});
    top.setLocalEuler({0, 0, 30});
    top.setLocalScale({2, 0.5f, 1});
    GameObject& mid = w.object("Mid", {1, -2, 0}, &top);
    mid.setLocalEuler({0, 0, -45});
    GameObject& leaf = w.object("Leaf", {0.5f, 0.25f, 0}, &mid);
    GameObject& elsewhere = w.object("Elsewhere", {-4, 2, 0});
    elsewhere.setLocalEuler({0, 0, 90});
    // Indexed by Change::level, so the order has to stay leaf, parent, parent's parent.
    GameObject* levels[] = {&leaf, &mid, &top};
    // Only the leaf's own matrix is read, so the parents' are kept through it.
    ASSERT_EQ(leaf.worldMatrix().m, builtAfresh(leaf).m);
    c.apply(*levels[c.level], elsewhere);
    EXPECT_EQ(leaf.worldMatrix().m, builtAfresh(leaf).m);
    EXPECT_EQ(leaf.position(), builtAfresh(*leaf.parent()).transformPoint(leaf.localPosition()));
    // A world move is written against the parent's matrix of this moment.
    leaf.setPosition({1, 1, 0});
    expectNear(leaf.position(), {1, 1, 0});
    // The second round starts from matrices kept since the world move. For the changes of parent
    // it asks for the parent the object already has, which must do no harm either.
    c.apply(*levels[c.level], elsewhere);
    EXPECT_EQ(leaf.worldMatrix().m, builtAfresh(leaf).m);
}

// This and the other moves, turns and scalings below start from the present value, so applying one
// twice changes the object twice. Setting a fixed value would make the second round of the test
// empty.
void movedLocally(GameObject& o, GameObject&) {
    o.setLocalPosition(o.localPosition() + Vec3{1, 2, 0});
}
void turnedLocally(GameObject& o, GameObject&) {
    o.setLocalEuler(o.localEuler() + Vec3{0, 0, 25});
}
void scaledLocally(GameObject& o, GameObject&) {
    o.setLocalScale(scale(o.localScale(), {1.5f, 2, 1}));
}
void movedInTheWorld(GameObject& o, GameObject&) {
    o.setPosition(o.position() + Vec3{-1, 0.5f, 0});
}
void turnedInTheWorld(GameObject& o, GameObject&) {
    o.setEuler(o.euler() + Vec3{0, 0, 60});
}
void rotatedInTheWorld(GameObject& o, GameObject&) {
    o.setRotation(Quat::fromEuler({0, 0, 10}) * o.rotation());
}
void scaledInTheWorld(GameObject& o, GameObject&) {
    o.setLossyScale(scale(o.lossyScale(), {0.5f, 3, 1}));
}
void movedUnderAnother(GameObject& o, GameObject& other) {
    o.setParent(&other);
}
void movedUnderAnotherAsItIs(GameObject& o, GameObject& other) {
    o.setParent(&other, false);
}

// At levels 1 and 2 the leaf itself is not touched, so its matrix is right only if the change
// above reaches it. At level 2 the changed object has no parent, and its world values are its
// local ones.
const Change kChanges[] = {
    {"local move", 0, movedLocally},
    {"local move", 1, movedLocally},
    {"local move", 2, movedLocally},
    {"local turn", 1, turnedLocally},
    {"local turn", 2, turnedLocally},
    {"local scale", 0, scaledLocally},
    {"local scale", 2, scaledLocally},
    {"world move", 1, movedInTheWorld},
    {"world move", 2, movedInTheWorld},
    {"world turn", 0, turnedInTheWorld},
    {"world turn", 1, turnedInTheWorld},
    {"world rotation", 2, rotatedInTheWorld},
    {"world scale", 1, scaledInTheWorld},
    {"world scale", 0, scaledInTheWorld},
    {"new parent", 0, movedUnderAnother},
    {"new parent", 1, movedUnderAnother},
    {"new parent, local values kept", 1, movedUnderAnotherAsItIs},
};
INSTANTIATE_TEST_SUITE_P(Table, KeptWorld, ::testing::ValuesIn(kChanges));

TEST(Transform, ANegativeScaleMirrorsTheWorldPlaceOfChildren) {
    World w;
    GameObject& p = w.object("P", {1, 0, 0});
    p.setLocalScale({-0.8f, 0.8f, 1});
    GameObject& c = w.object("C", {1, 1, 0}, &p);
    // x is 1 + (-0.8 * 1) = 0.2, to the left of the parent although the local x is positive; y is
    // 0.8 * 1.
    expectNear(c.position(), {0.2f, 0.8f, 0});
}

}  // namespace
}  // namespace bw
