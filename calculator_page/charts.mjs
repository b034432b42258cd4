// The page's p-h and T-s charts: the saturation dome from the equation's own
// equilibrium, in the chosen unit system, and the state as a dot. Plain SVG.

const svgNS = "http://www.w3.org/2000/svg";
// The margins in CSS pixels; the width is the chart's own on the page (one
// unit of the drawing a pixel, so the text keeps its size on a phone), the
// height three quarters of it.
const margins = { left: 64, right: 16, top: 16, bottom: 44 };
const sizeOf = (svg) => {
  const width = Math.max(240, Math.round(svg.clientWidth) || 480);
  return { ...margins, width, height: Math.round(width * 0.75) };
};

// Whether the saturation line reaches t: the temperature alone answers it.
const hasState = (korva, t, units) => !korva.state("TX", t, 0, units, { properties: ["T"] }).error;

// The end of the saturation line on one side of a temperature that has it:
// doubling steps out until it ends, then halving back onto the edge.
function edgeOf(korva, inside, direction, units) {
  let step = 1;
  while (hasState(korva, inside + direction * step, units) && step < 1e4) {
    inside += direction * step;
    step *= 2;
  }
  let outside = inside + direction * step;
  for (let k = 0; k < 60; ++k) {
    const middle = (inside + outside) / 2;
    if (middle === inside || middle === outside) {
      break;
    }
    if (hasState(korva, middle, units)) {
      inside = middle;
    } else {
      outside = middle;
    }
  }
  return inside;
}

function unitOf(korva, name, units) {
  const p = korva.properties.find((q) => q.name === name);
  return p.units[units] ?? p.units[korva.fallbackUnitSystem];
}

// Both saturated phases from the triple point to the critical point, with
// the points gathered towards the top, where the dome turns.
export function saturationDome(korva, units) {
  const start = [80, 300, 26.85].find((t) => hasState(korva, t, units));
  const low = edgeOf(korva, start, -1, units);
  const high = edgeOf(korva, start, +1, units);
  const count = 160;
  const temperatures = Array.from({ length: count + 1 }, (_, k) => {
    const u = k / count;
    return low + (high - low) * (1 - (1 - u) * (1 - u) * (1 - u));
  });
  // Both phases of a row from one equilibrium, only what the charts draw.
  const rows = korva.saturationTable("T", temperatures, units, { properties: ["T", "P", "H", "S"] })
    .filter((row) => !row.liquid.error && !row.vapour.error);
  const liquid = rows.map((row) => row.liquid);
  const vapour = rows.map((row) => row.vapour);
  const symbol = (name) => unitOf(korva, name, units);
  return { units, liquid, vapour, unit: { T: symbol("T"), P: symbol("P"), H: symbol("H"), S: symbol("S") } };
}

// Round steps of 1, 2 or 5 times a power of ten, about five across.
function ticksOf(min, max) {
  const raw = (max - min) / 5;
  const power = 10 ** Math.floor(Math.log10(raw));
  const step = [1, 2, 5, 10].map((m) => m * power).find((s) => s >= raw);
  const ticks = [];
  for (let t = Math.ceil(min / step) * step; t <= max + step * 1e-9; t += step) {
    ticks.push(Math.abs(t) < step * 1e-9 ? 0 : t);
  }
  return ticks;
}

// Plain numbers, never 1e-5: as many decimals as the tick step needs.
function tickText(value, ticks) {
  const step = ticks.length > 1 ? Math.abs(ticks[1] - ticks[0]) : 1;
  const decimals = Math.max(0, -Math.floor(Math.log10(step) + 1e-9));
  return value.toFixed(Math.min(decimals, 20)).replace("-", "\u2212");
}

function element(name, attributes, text) {
  const e = document.createElementNS(svgNS, name);
  for (const [key, value] of Object.entries(attributes)) {
    e.setAttribute(key, value);
  }
  if (text !== undefined) {
    e.textContent = text;
  }
  return e;
}

// One chart: the dome as a line, the axes with their ticks, the state's dot.
function drawChart(svg, points, xLabel, yLabel, logY, marker) {
  const size = sizeOf(svg);
  const ys = (p) => (logY ? Math.log10(p.y) : p.y);
  const all = points.concat(marker ? [marker] : []);
  let [xMin, xMax] = [Math.min(...all.map((p) => p.x)), Math.max(...all.map((p) => p.x))];
  let [yMin, yMax] = [Math.min(...all.map(ys)), Math.max(...all.map(ys))];
  const pad = (lo, hi) => (hi - lo || Math.abs(hi) || 1) * 0.05;
  [xMin, xMax] = [xMin - pad(xMin, xMax), xMax + pad(xMin, xMax)];
  [yMin, yMax] = [yMin - pad(yMin, yMax), yMax + pad(yMin, yMax)];
  const x = (v) => size.left + ((v - xMin) / (xMax - xMin)) * (size.width - size.left - size.right);
  const y = (v) => size.height - size.bottom - ((v - yMin) / (yMax - yMin)) * (size.height - size.top - size.bottom);
  svg.setAttribute("viewBox", `0 0 ${size.width} ${size.height}`);
  svg.replaceChildren(element("title", {}, `${yLabel} against ${xLabel}`));
  const xTicks = ticksOf(xMin, xMax);
  for (const t of xTicks) {
    svg.append(element("line", { class: "grid", x1: x(t), x2: x(t), y1: size.top, y2: size.height - size.bottom }));
    svg.append(element("text", { x: x(t), y: size.height - size.bottom + 14, "text-anchor": "middle" }, tickText(t, xTicks)));
  }
  const yTicks = logY ? ticksOf(yMin, yMax).filter((t) => Number.isInteger(t)) : ticksOf(yMin, yMax);
  for (const t of yTicks) {
    const text = logY ? tickText(10 ** t, [0, 10 ** Math.min(0, t)]) : tickText(t, yTicks);
    svg.append(element("line", { class: "grid", x1: size.left, x2: size.width - size.right, y1: y(t), y2: y(t) }));
    svg.append(element("text", { x: size.left - 6, y: y(t) + 4, "text-anchor": "end" }, text));
  }
  svg.append(element("line", { class: "axis", x1: size.left, x2: size.width - size.right, y1: size.height - size.bottom, y2: size.height - size.bottom }));
  svg.append(element("line", { class: "axis", x1: size.left, x2: size.left, y1: size.top, y2: size.height - size.bottom }));
  svg.append(element("text", { x: (size.left + size.width - size.right) / 2, y: size.height - 8, "text-anchor": "middle" }, xLabel));
  svg.append(element("text", { x: 16, y: (size.top + size.height - size.bottom) / 2, "text-anchor": "middle",
                               transform: `rotate(-90 16 ${(size.top + size.height - size.bottom) / 2})` }, yLabel));
  svg.append(element("polyline", { class: "dome", points: points.map((p) => `${x(p.x)},${y(ys(p))}`).join(" ") }));
  if (marker) {
    svg.append(element("circle", { class: "state", cx: x(marker.x), cy: y(ys(marker)), r: 5 }));
  }
}

export function drawCharts(phSvg, tsSvg, dome, state) {
  const around = dome.liquid.concat([...dome.vapour].reverse());
  const logP = around.every((s) => s.P > 0) && (!state || state.P > 0);
  const finite = (...v) => v.every(Number.isFinite);
  drawChart(phSvg, around.map((s) => ({ x: s.H, y: s.P })), `h (${dome.unit.H})`,
            `p (${dome.unit.P})${logP ? ", log scale" : ""}`, logP,
            state && finite(state.H, state.P) ? { x: state.H, y: state.P } : null);
  drawChart(tsSvg, around.map((s) => ({ x: s.S, y: s.T })), `s (${dome.unit.S})`, `T (${dome.unit.T})`, false,
            state && finite(state.S, state.T) ? { x: state.S, y: state.T } : null);
}
