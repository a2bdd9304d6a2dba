#include "engine/Physics/Collider2D.h"

#include "engine/Core/SceneObject.h"
#include "engine/Physics/PhysicsWorldImpl.h"
#include "engine/Physics/Rigidbody2D.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace Mirefold::Engine {

namespace {

/// Smallest half extent or radius (m): Box2D needs shapes with an area.
constexpr float MinimumExtent = b2_linearSlop;
/// Smallest half extent of a rounded box's core (m).
constexpr float MinimumCore = 0.1f * b2_linearSlop;

/// A box whose outline Box2D rounds by `m_radius` (as it does its polygons' thin skin): a capsule
/// of one fixture where a box and two discs would be three proxies overlapping in the broadphase.
/// Box2D weighs polygons by their core only, so this weighs the rounded outline. It adds no
/// fields: Box2D frees a fixture's polygon with the size of `b2PolygonShape`.
class RoundedBoxShape final : public b2PolygonShape {
public:
    b2Shape* Clone(b2BlockAllocator* allocator) const override {
        void* memory = allocator->Allocate(sizeof(RoundedBoxShape));
        auto* clone = new (memory) RoundedBoxShape;
        *clone = *this;
        return clone;
    }

    void ComputeMass(b2MassData* massData, float density) const override {
        // A cross of two rectangles and a quarter disc on each corner of the core.
        const b2Vec2 c = m_centroid;
        float hx = 0.0f, hy = 0.0f;
        for (int i = 0; i < m_count; ++i) {
            hx = std::max(hx, std::abs(m_vertices[i].x - c.x));
            hy = std::max(hy, std::abs(m_vertices[i].y - c.y));
        }
        const float r = m_radius;
        float mass = 0.0f, inertia = 0.0f;  // inertia about the centre
        auto rectangle = [&](float width, float height, float offsetY) {
            const float m = density * width * height;
            mass += m;
            inertia += m * (width * width + height * height) / 12.0f + m * offsetY * offsetY;
        };
        rectangle(2.0f * (hx + r), 2.0f * hy, 0.0f);
        rectangle(2.0f * hx, r, hy + 0.5f * r);
        rectangle(2.0f * hx, r, -(hy + 0.5f * r));
        const float quarter = density * 0.25f * b2_pi * r * r;
        const float k = 4.0f * r / (3.0f * b2_pi);  // a quarter disc's centroid from its corner, per axis
        const float aboutCentroid = quarter * (0.5f * r * r - 2.0f * k * k);
        const float dx = hx + k, dy = hy + k;
        mass += 4.0f * quarter;
        inertia += 4.0f * (aboutCentroid + quarter * (dx * dx + dy * dy));
        massData->mass = mass;
        massData->center = c;
        massData->I = inertia + mass * b2Dot(c, c);
    }
};
static_assert(sizeof(RoundedBoxShape) == sizeof(b2PolygonShape));

}  // namespace

Collider2D::~Collider2D() {
    Detach();
}

void Collider2D::OnEnable() {
    _wantsShapes = true;
    Attach();
}

void Collider2D::OnDisable() {
    _wantsShapes = false;
    Detach();
}

void Collider2D::OnDestroy() {
    _wantsShapes = false;
    Detach();
}

Rigidbody2D* Collider2D::GetAttachedRigidbody() const {
    return _attachedTo ? _attachedTo->rigidbody : nullptr;
}

void Collider2D::Rebuild() {
    if (_attachedTo) Attach();
}

void Collider2D::Attach() {
    Detach();
    if (!GetSceneObject()) return;
    if (!_world) _world = &PhysicsWorld::Get();
    Rigidbody2D* rigidbody = GetComponent<Rigidbody2D>();
    PhysicsBody* target = rigidbody ? rigidbody->_body : nullptr;
    if (!target) {
        _ownBody = _world->CreateBody(RigidbodyType2D::Static, GetTransform(), nullptr);
        target = _ownBody;
    }

    std::vector<Shape> shapes;
    GetShapes(shapes);
    const Vector3 scale = GetTransform().GetLossyScale();
    const float sx = std::abs(scale.x);
    const float sy = std::abs(scale.y);
    b2FixtureDef def;
    def.friction = _friction;
    def.restitution = _restitution;
    def.filter.categoryBits = _filter.categoryBits;
    def.filter.maskBits = _filter.maskBits;
    def.filter.groupIndex = _filter.groupIndex;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(this);
    for (const Shape& shape : shapes) {
        const b2Vec2 center(shape.center.x * scale.x, shape.center.y * scale.y);
        def.density = _density * shape.densityScale;
        if (shape.isCircle) {
            b2CircleShape circle;
            circle.m_p = center;
            circle.m_radius = std::max(std::abs(shape.radius) * std::max(sx, sy), MinimumExtent);
            def.shape = &circle;
            target->body->CreateFixture(&def);
        } else if (const float rounding = std::abs(shape.rounding) * std::min(sx, sy); rounding > 0.0f) {
            RoundedBoxShape box;
            // The rounding gives the area: the core may be thinner than a plain box.
            box.SetAsBox(std::max(std::abs(shape.halfSize.x) * sx, MinimumCore),
                         std::max(std::abs(shape.halfSize.y) * sy, MinimumCore), center, 0.0f);
            box.m_radius = std::max(rounding, b2_polygonRadius);
            def.shape = &box;
            target->body->CreateFixture(&def);
        } else {
            b2PolygonShape box;
            box.SetAsBox(std::max(std::abs(shape.halfSize.x) * sx, MinimumExtent),
                         std::max(std::abs(shape.halfSize.y) * sy, MinimumExtent), center, 0.0f);
            def.shape = &box;
            target->body->CreateFixture(&def);
        }
    }
    _attachedTo = target;
    if (rigidbody && target == rigidbody->_body) rigidbody->RefreshMass();
}

void Collider2D::Detach() {
    if (_attachedTo) {
        b2Body* body = _attachedTo->body;
        const auto self = reinterpret_cast<std::uintptr_t>(this);
        for (b2Fixture* fixture = body->GetFixtureList(); fixture;) {
            b2Fixture* next = fixture->GetNext();
            if (fixture->GetUserData().pointer == self) body->DestroyFixture(fixture);
            fixture = next;
        }
        Rigidbody2D* rigidbody = _attachedTo->rigidbody;
        _attachedTo = nullptr;
        if (rigidbody) rigidbody->RefreshMass();
    }
    if (_ownBody) {
        _world->DestroyBody(_ownBody);
        _ownBody = nullptr;
    }
}

void Collider2D::SetOffset(Vector2 offset) {
    _offset = offset;
    Rebuild();
}

void Collider2D::SetDensity(float density) {
    _density = std::max(0.0f, density);
    Rebuild();
}

void Collider2D::SetFriction(float friction) {
    _friction = std::max(0.0f, friction);
    Rebuild();
}

void Collider2D::SetRestitution(float restitution) {
    _restitution = std::max(0.0f, restitution);
    Rebuild();
}

void Collider2D::SetFilter(CollisionFilter2D filter) {
    _filter = filter;
    if (!_attachedTo) return;
    b2Filter data;
    data.categoryBits = filter.categoryBits;
    data.maskBits = filter.maskBits;
    data.groupIndex = filter.groupIndex;
    const auto self = reinterpret_cast<std::uintptr_t>(this);
    for (b2Fixture* fixture = _attachedTo->body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
        if (fixture->GetUserData().pointer == self) fixture->SetFilterData(data);  // refilters contacts
    }
}

}  // namespace Mirefold::Engine
