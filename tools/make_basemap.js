#!/usr/bin/env node
// Builds data/map/europe.basemap from the Natural Earth country shapes of the npm package
// world-atlas (public domain). Install the sources first:
//   npm install --prefix tools
// then run:
//   node tools/make_basemap.js
//
// The file format is described in tools/README.md ("Base map file").

'use strict';

const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const SOURCE = path.join(__dirname, 'node_modules', 'world-atlas', 'countries-10m.json');
const TARGET = path.join(__dirname, '..', 'data', 'map', 'europe.basemap');

// What the map shows: Europe from Iceland to the Urals, with the shores around it.
const BOX = { west: -26, south: 30, east: 62, north: 72 };
// The box is stored in whole units of 1/10000 degree; points are stored already projected
// (Web Mercator, the world a square of WORLD units a side, about 10 m a unit at the equator),
// so that the program only scales them.
const UNIT = 10000;
const WORLD = 1 << 22;
const MAX_LATITUDE = 85.05112878;

function project([lon, lat])
{
    const phi = Math.max(-MAX_LATITUDE, Math.min(MAX_LATITUDE, lat)) * Math.PI / 180;
    const x = (lon + 180) / 360;
    const y = (1 - Math.log(Math.tan(phi) + 1 / Math.cos(phi)) / Math.PI) / 2;
    return [Math.round(x * WORLD), Math.round(y * WORLD)];
}
// Two levels of detail: the coarse one for a view of the whole continent, the fine one when
// the view comes closer. Tolerances in degrees for the Douglas-Peucker simplification; rings
// smaller than the given area (square degrees) are left out of that level.
const LEVELS = [
    { tolerance: 0.04, minArea: 0.02 },
    { tolerance: 0.006, minArea: 0.0 },
];

function decodeArcs(topology)
{
    const [sx, sy] = topology.transform.scale;
    const [tx, ty] = topology.transform.translate;
    return topology.arcs.map(arc => {
        let x = 0, y = 0;
        return arc.map(([dx, dy]) => {
            x += dx;
            y += dy;
            return [x * sx + tx, y * sy + ty];
        });
    });
}

function perpendicularDistance(p, a, b)
{
    const k = Math.cos(((a[1] + b[1]) / 2) * Math.PI / 180);
    const ax = a[0] * k, ay = a[1], bx = b[0] * k, by = b[1], px = p[0] * k, py = p[1];
    const dx = bx - ax, dy = by - ay;
    const len2 = dx * dx + dy * dy;
    if (len2 === 0)
        return Math.hypot(px - ax, py - ay);
    let t = ((px - ax) * dx + (py - ay) * dy) / len2;
    t = Math.max(0, Math.min(1, t));
    return Math.hypot(px - (ax + t * dx), py - (ay + t * dy));
}

function simplify(points, tolerance)
{
    if (points.length <= 2)
        return points.slice();
    const keep = new Uint8Array(points.length);
    keep[0] = keep[points.length - 1] = 1;
    const stack = [[0, points.length - 1]];
    while (stack.length) {
        const [first, last] = stack.pop();
        let best = -1, bestDistance = tolerance;
        for (let i = first + 1; i < last; ++i) {
            const d = perpendicularDistance(points[i], points[first], points[last]);
            if (d > bestDistance) {
                bestDistance = d;
                best = i;
            }
        }
        if (best >= 0) {
            keep[best] = 1;
            stack.push([first, best], [best, last]);
        }
    }
    return points.filter((_, i) => keep[i]);
}

function arcPoints(arcs, index)
{
    return index >= 0 ? arcs[index] : arcs[~index].slice().reverse();
}

function ringFromArcs(arcs, indexes)
{
    const ring = [];
    for (const index of indexes) {
        const pts = arcPoints(arcs, index);
        for (let i = 0; i < pts.length; ++i) {
            if (ring.length && i === 0)
                continue; // the joint is the last point of the previous arc
            ring.push(pts[i]);
        }
    }
    return ring;
}

// Sutherland-Hodgman against the box: enough for filling, since the box is convex.
function clipRing(ring)
{
    const edges = [
        p => p[0] >= BOX.west, p => p[0] <= BOX.east, p => p[1] >= BOX.south, p => p[1] <= BOX.north,
    ];
    const cut = [
        (a, b) => lerpAt(a, b, 0, BOX.west), (a, b) => lerpAt(a, b, 0, BOX.east),
        (a, b) => lerpAt(a, b, 1, BOX.south), (a, b) => lerpAt(a, b, 1, BOX.north),
    ];
    let out = ring;
    for (let e = 0; e < 4 && out.length; ++e) {
        const input = out;
        out = [];
        for (let i = 0; i < input.length; ++i) {
            const cur = input[i], prev = input[(i + input.length - 1) % input.length];
            const curIn = edges[e](cur), prevIn = edges[e](prev);
            if (curIn) {
                if (!prevIn)
                    out.push(cut[e](prev, cur));
                out.push(cur);
            } else if (prevIn) {
                out.push(cut[e](prev, cur));
            }
        }
    }
    return out;
}

function lerpAt(a, b, axis, value)
{
    const t = (value - a[axis]) / (b[axis] - a[axis]);
    return [a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1])];
}

function inside(p)
{
    return p[0] >= BOX.west && p[0] <= BOX.east && p[1] >= BOX.south && p[1] <= BOX.north;
}

// Lines (borders, coasts) are cut into the pieces that lie in the box.
function clipLine(points)
{
    const pieces = [];
    let current = [];
    for (let i = 0; i < points.length; ++i) {
        const p = points[i];
        if (inside(p)) {
            if (!current.length && i > 0)
                current.push(clampToBox(points[i - 1], p));
            current.push(p);
        } else {
            if (current.length) {
                current.push(clampToBox(p, points[i - 1]));
                pieces.push(current);
                current = [];
            }
        }
    }
    if (current.length > 1)
        pieces.push(current);
    return pieces.filter(piece => piece.length > 1);
}

// The point where the segment from the outside point a to the inside point b enters the box.
function clampToBox(a, b)
{
    let t = 0;
    const d = [b[0] - a[0], b[1] - a[1]];
    const bounds = [[BOX.west, BOX.east], [BOX.south, BOX.north]];
    for (let axis = 0; axis < 2; ++axis) {
        const [lo, hi] = bounds[axis];
        if (a[axis] < lo && d[axis] !== 0)
            t = Math.max(t, (lo - a[axis]) / d[axis]);
        if (a[axis] > hi && d[axis] !== 0)
            t = Math.max(t, (hi - a[axis]) / d[axis]);
    }
    return [a[0] + t * d[0], a[1] + t * d[1]];
}

function ringArea(ring)
{
    let area = 0;
    for (let i = 0, j = ring.length - 1; i < ring.length; j = i++)
        area += (ring[j][0] - ring[i][0]) * (ring[j][1] + ring[i][1]);
    return Math.abs(area / 2);
}

function bboxTouches(points)
{
    let w = Infinity, e = -Infinity, s = Infinity, n = -Infinity;
    for (const [x, y] of points) {
        w = Math.min(w, x);
        e = Math.max(e, x);
        s = Math.min(s, y);
        n = Math.max(n, y);
    }
    return !(e < BOX.west || w > BOX.east || n < BOX.south || s > BOX.north);
}

class Writer {
    constructor() { this.bytes = []; }
    u8(v) { this.bytes.push(v & 0xff); }
    u16(v) { this.u8(v); this.u8(v >> 8); }
    u32(v) { this.u16(v & 0xffff); this.u16((v >>> 16) & 0xffff); }
    i32(v) { this.u32(v >>> 0); }
    varint(v)
    {
        while (v >= 0x80) {
            this.u8((v & 0x7f) | 0x80);
            v = Math.floor(v / 128);
        }
        this.u8(v);
    }
    svarint(v) { this.varint(v >= 0 ? v * 2 : -v * 2 - 1); }
    text(s)
    {
        const b = Buffer.from(s, 'utf8');
        this.varint(b.length);
        for (const x of b)
            this.u8(x);
    }
    points(pts)
    {
        const q = pts.map(project);
        const dedup = q.filter((p, i) => i === 0 || p[0] !== q[i - 1][0] || p[1] !== q[i - 1][1]);
        this.varint(dedup.length);
        let px = 0, py = 0;
        for (const [x, y] of dedup) {
            this.svarint(x - px);
            this.svarint(y - py);
            px = x;
            py = y;
        }
    }
    buffer() { return Buffer.from(this.bytes); }
}

function main()
{
    if (!fs.existsSync(SOURCE)) {
        console.error(`Missing ${SOURCE}: run "npm install --prefix tools" first.`);
        process.exit(1);
    }
    const topology = JSON.parse(fs.readFileSync(SOURCE, 'utf8'));
    const arcs = decodeArcs(topology);
    const countries = topology.objects.countries.geometries.filter(g => g.arcs);

    // Which countries use each arc: an arc of two countries is a border, of one a coast.
    const users = arcs.map(() => new Set());
    countries.forEach((country, ci) => {
        const polygons = country.type === 'Polygon' ? [country.arcs] : country.arcs;
        for (const polygon of polygons)
            for (const ring of polygon)
                for (const index of ring)
                    users[index >= 0 ? index : ~index].add(ci);
    });

    const w = new Writer();
    w.u32(2); // payload version
    w.i32(Math.round(BOX.west * UNIT));
    w.i32(Math.round(BOX.south * UNIT));
    w.i32(Math.round(BOX.east * UNIT));
    w.i32(Math.round(BOX.north * UNIT));
    w.u32(UNIT);
    w.u32(WORLD);
    w.u8(LEVELS.length);
    const stats = [];
    for (const level of LEVELS) {
        const simple = arcs.map(a => simplify(a, level.tolerance));
        const kept = [];
        for (const country of countries) {
            const polygons = country.type === 'Polygon' ? [country.arcs] : country.arcs;
            const rings = [];
            for (const polygon of polygons) {
                for (const ringArcs of polygon) {
                    const full = ringFromArcs(arcs, ringArcs);
                    if (!bboxTouches(full) || ringArea(full) < level.minArea)
                        continue;
                    const ring = clipRing(ringFromArcs(simple, ringArcs));
                    if (ring.length >= 3)
                        rings.push(ring);
                }
            }
            if (rings.length)
                kept.push({ id: Number(country.id || 0), name: country.properties.name, rings });
        }
        const borders = [], coasts = [];
        simple.forEach((a, i) => {
            if (!users[i].size || !bboxTouches(a))
                return;
            if (users[i].size < 2 && ringArea(arcs[i]) < level.minArea && arcs[i].length > 2 &&
                arcs[i][0][0] === arcs[i][arcs[i].length - 1][0] &&
                arcs[i][0][1] === arcs[i][arcs[i].length - 1][1])
                return; // a small island left out of this level
            (users[i].size >= 2 ? borders : coasts).push(...clipLine(a));
        });
        w.varint(kept.length);
        for (const c of kept) {
            w.u16(c.id);
            w.text(c.name);
            w.varint(c.rings.length);
            for (const ring of c.rings)
                w.points(ring);
        }
        w.varint(borders.length);
        for (const line of borders)
            w.points(line);
        w.varint(coasts.length);
        for (const line of coasts)
            w.points(line);
        const count = list => list.reduce((s, x) => s + x.length, 0);
        stats.push(`countries ${kept.length}, ring points ${kept.reduce((s, c) => s + count(c.rings), 0)}, ` +
                   `border points ${count(borders)}, coast points ${count(coasts)}`);
    }

    const payload = w.buffer();
    const header = Buffer.alloc(12);
    header.write('KVBASEMP', 0, 'latin1');
    header.writeUInt32BE(payload.length, 8); // the length prefix that qUncompress expects
    const out = Buffer.concat([header, zlib.deflateSync(payload, { level: 9 })]);
    fs.mkdirSync(path.dirname(TARGET), { recursive: true });
    fs.writeFileSync(TARGET, out);
    stats.forEach((s, i) => console.log(`level ${i}: ${s}`));
    console.log(`${TARGET}: ${out.length} bytes (${payload.length} before compression)`);
}

main();
