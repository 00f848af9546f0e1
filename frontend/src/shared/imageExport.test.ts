import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { toCanvas } from 'html-to-image';
import { savePngExport } from '../host/commands';
import { isDesktopHost } from '../host/invoke';
import { drawRelationshipOverlay, exportElementToPng, includeInExport, pngExportFileName } from './imageExport';

vi.mock('html-to-image', () => ({ toCanvas: vi.fn() }));
vi.mock('../host/commands', () => ({ savePngExport: vi.fn() }));
vi.mock('../host/invoke', () => ({ isDesktopHost: vi.fn() }));

const toCanvasMock = vi.mocked(toCanvas);
const savePngExportMock = vi.mocked(savePngExport);
const isDesktopHostMock = vi.mocked(isDesktopHost);

const PNG_BYTES = new Uint8Array([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 1, 2, 3]);

type CanvasOptions = NonNullable<Parameters<typeof toCanvas>[1]>;

/** What the rendering library was given, and the canvas it answers with. */
function renderAnswers(blob: Blob | null = new Blob([PNG_BYTES], { type: 'image/png' })) {
  const seen: { node?: HTMLElement; options?: CanvasOptions; exporting?: string | null } = {};
  toCanvasMock.mockImplementation(async (node, options) => {
    seen.node = node;
    seen.options = options;
    seen.exporting = document.querySelector('[data-testid=chart]')?.getAttribute('data-exporting');
    const canvas = {
      width: (options?.width ?? 0) * 2,
      height: (options?.height ?? 0) * 2,
      toBlob: (done: (b: Blob | null) => void) => done(blob),
      getContext: () => null,
    };
    return canvas as unknown as HTMLCanvasElement;
  });
  return seen;
}

function chart(width: number, height: number): HTMLElement {
  const element = document.createElement('section');
  element.dataset.testid = 'chart';
  element.getBoundingClientRect = () => new DOMRect(10, 20, width, height);
  document.body.appendChild(element);
  return element;
}

beforeEach(() => {
  vi.stubGlobal('requestAnimationFrame', (callback: FrameRequestCallback) => setTimeout(() => callback(0), 0));
  toCanvasMock.mockReset();
  savePngExportMock.mockReset();
  isDesktopHostMock.mockReset();
  isDesktopHostMock.mockReturnValue(true);
  savePngExportMock.mockResolvedValue({ bytesWritten: PNG_BYTES.length, cancelled: false, fileName: 'x.png' });
});

afterEach(() => {
  document.body.replaceChildren();
  vi.unstubAllGlobals();
  vi.useRealTimers();
});

describe('pngExportFileName', () => {
  it.each([
    ['  My Chart  ', 'My-Chart.png'],
    ['report.PNG', 'report.png'],
    ['a.b.c', 'a-b-c.png'],
    ['report.png.png', 'report-png.png'],
    ['a -b', 'a--b.png'],
    ['', 'Tevrando-chart.png'],
    ['...', 'Tevrando-chart.png'],
    ['.png', 'Tevrando-chart.png'],
    ['../../etc/passwd', 'etc-passwd.png'],
    ['a\u00a0\u3000\ufeffb', 'a-b.png'],
    ['<x>|"y"?*:\\z', 'x-y-z.png'],
    [`${'a'.repeat(70)}   xyz`, `${'a'.repeat(70)}-x.png`],
    ['😀'.repeat(80), `${'😀'.repeat(72)}.png`],
  ])('%j becomes %j', (input, expected) => {
    expect(pngExportFileName(input)).toBe(expected);
  });
});

describe('includeInExport', () => {
  function parsed(markup: string): Node {
    const body = new DOMParser().parseFromString(`<body>${markup}</body>`, 'text/html').body;
    return body.firstChild as Node;
  }
  it.each([
    ['a text node', 'plain text', true],
    ['a plain element', '<div class="chart"></div>', true],
    ['data-export-exclude="true"', '<button data-export-exclude="true"></button>', false],
    ['data-export-exclude="false"', '<button data-export-exclude="false"></button>', true],
    ['the relationship overlay', '<svg class="ziwei-relationship-lines active"></svg>', false],
  ])('%s: %s', (_name, markup, expected) => {
    expect(includeInExport(parsed(markup))).toBe(expected);
  });
});

describe('exportElementToPng', () => {
  it('renders at twice the size and hands the PNG and the cleaned name to the host', async () => {
    const element = chart(301.2, 200);
    const seen = renderAnswers();
    const summary = await exportElementToPng(element, 'Tevrando Chart.png');
    expect(seen.node).toBe(element);
    expect(seen.options).toMatchObject({
      backgroundColor: '#fffaf8',
      cacheBust: true,
      width: 302,
      height: 200,
      pixelRatio: 2,
    });
    expect(seen.options?.style).toBeUndefined();
    expect(savePngExportMock.mock.calls).toEqual([
      [{ pngBase64: btoa(String.fromCharCode(...PNG_BYTES)), suggestedName: 'Tevrando-Chart.png' }],
    ]);
    expect(summary).toEqual({ bytesWritten: PNG_BYTES.length, cancelled: false, fileName: 'x.png' });
  });

  it('passes the filter that leaves marked elements and the overlay out', async () => {
    const seen = renderAnswers();
    await exportElementToPng(chart(10, 10), 'x');
    expect(seen.options?.filter).toBe(includeInExport);
  });

  describe('marks the element only while it is rendered', () => {
    const outcomes = [
      ['succeeds', () => renderAnswers()],
      ['fails', () => toCanvasMock.mockRejectedValue(new Error('render broke'))],
    ] as const;
    it.each(
      outcomes.flatMap(([outcome, arrange]) =>
        [null, 'true', 'pending'].map((before) => [outcome, before, arrange] as const),
      ),
    )('when rendering %s, data-exporting %j is restored', async (_outcome, before, arrange) => {
      const element = chart(50, 40);
      if (before !== null) element.setAttribute('data-exporting', before);
      let during: string | null | undefined;
      arrange();
      const render = toCanvasMock.getMockImplementation();
      toCanvasMock.mockImplementation(async (node, options) => {
        during = element.getAttribute('data-exporting');
        if (!render) throw new Error('render broke');
        return render(node, options);
      });
      await exportElementToPng(element, 'x').catch(() => undefined);
      expect(during).toBe('true');
      expect(element.getAttribute('data-exporting')).toBe(before);
    });
  });

  it.each([
    [4096, 2441, true],
    [4096, 2442, false],
    [4097, 1, false],
    [0, 100, false],
    [100, 0, false],
  ])('an element of %i x %i CSS pixels passes the size check: %s', async (width, height, fits) => {
    renderAnswers();
    const element = chart(width, height);
    const outcome = exportElementToPng(element, 'x');
    if (fits) {
      await expect(outcome).resolves.toBeDefined();
    } else {
      await expect(outcome).rejects.toThrow('PNG_EXPORT_DIMENSIONS_INVALID');
      expect(toCanvasMock).not.toHaveBeenCalled();
      expect(element.hasAttribute('data-exporting')).toBe(false);
    }
  });

  it('captures the full content from a copy that keeps live form values', async () => {
    const element = chart(300, 100);
    const input = document.createElement('input');
    element.appendChild(input);
    input.value = 'typed';
    // A copy of a select falls back to its default option unless told otherwise.
    const select = document.createElement('select');
    for (const value of ['natal', 'decade']) select.appendChild(new Option(value, value));
    element.appendChild(select);
    select.value = 'decade';
    const wide = document.createElement('div');
    wide.setAttribute('data-export-full-width', 'true');
    wide.getBoundingClientRect = () => new DOMRect(40, 20, 500, 10);
    element.appendChild(wide);
    Object.defineProperty(element, 'scrollWidth', { value: 320 });
    // The copy is measured by its content height.
    vi.spyOn(HTMLElement.prototype, 'scrollHeight', 'get').mockReturnValue(150);

    const seen = renderAnswers();
    let duringExport: { container: Element | null; inBody: boolean; value: string | undefined } | undefined;
    const render = toCanvasMock.getMockImplementation();
    toCanvasMock.mockImplementation(async (node, options) => {
      duringExport = {
        container: node.parentElement,
        inBody: node.parentElement?.parentElement === document.body,
        value: `${node.querySelector('input')?.value}/${node.querySelector('select')?.value}`,
      };
      return render!(node, options);
    });
    await exportElementToPng(element, 'x', { captureFullContent: true });

    // 30 px in from the left edge plus 500 px of content.
    expect(seen.options).toMatchObject({
      width: 530,
      height: 150,
      style: { width: '530px', height: '150px', overflow: 'visible' },
    });
    expect(seen.node).not.toBe(element);
    expect(seen.node?.style.width).toBe('530px');
    expect(duringExport?.value).toBe('typed/decade');
    expect(duringExport?.container?.getAttribute('aria-hidden')).toBe('true');
    expect(duringExport?.inBody).toBe(true);
    expect(duringExport?.container?.isConnected).toBe(false);
    expect(document.querySelectorAll('[aria-hidden=true]')).toHaveLength(0);
    expect(element.querySelector('input')?.value).toBe('typed');
  });

  it.each([
    ['no PNG at all', null, 'PNG_EXPORT_RENDER_FAILED'],
    ['an empty PNG', new Blob([]), 'PNG_EXPORT_RENDER_FAILED'],
    ['a PNG over 12 MiB', new Blob([new Uint8Array(12_582_913)]), 'PNG_EXPORT_TOO_LARGE'],
  ])('%s fails before the host is asked', async (_name, blob, code) => {
    renderAnswers(blob);
    await expect(exportElementToPng(chart(10, 10), 'x')).rejects.toThrow(code);
    expect(savePngExportMock).not.toHaveBeenCalled();
  });

  it('takes a PNG of exactly 12 MiB', async () => {
    renderAnswers(new Blob([new Uint8Array(12_582_912)]));
    await exportElementToPng(chart(10, 10), 'x');
    expect(savePngExportMock).toHaveBeenCalledOnce();
  });

  it.each([
    ['a cancelled dialog', { bytesWritten: 0, cancelled: true, fileName: null }],
    ['a saved file', { bytesWritten: 11, cancelled: false, fileName: 'chart.png' }],
  ])('answers the host summary for %s', async (_name, summary) => {
    renderAnswers();
    savePngExportMock.mockResolvedValue(summary);
    await expect(exportElementToPng(chart(10, 10), 'x')).resolves.toEqual(summary);
  });

  it('fails when the host gives no answer, and with the host error text', async () => {
    renderAnswers();
    savePngExportMock.mockResolvedValueOnce(undefined);
    await expect(exportElementToPng(chart(10, 10), 'x')).rejects.toThrow('PNG_EXPORT_HOST_UNAVAILABLE');
    savePngExportMock.mockRejectedValueOnce('PNG_EXPORT_WRITE_FAILED');
    await expect(exportElementToPng(chart(10, 10), 'x')).rejects.toBe('PNG_EXPORT_WRITE_FAILED');
  });

  it('downloads through the browser outside the host', async () => {
    isDesktopHostMock.mockReturnValue(false);
    renderAnswers();
    const createObjectURL = vi.fn(() => 'blob:zuvo/1');
    const revokeObjectURL = vi.fn();
    vi.stubGlobal('URL', Object.assign(URL, { createObjectURL, revokeObjectURL }));
    const clicked: { download: string; href: string }[] = [];
    vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(function (this: HTMLAnchorElement) {
      clicked.push({ download: this.download, href: this.href });
    });
    vi.useFakeTimers({ toFake: ['setTimeout'] });

    const outcome = exportElementToPng(chart(10, 10), ' Chart: 2024 ');
    await vi.advanceTimersByTimeAsync(0);
    await vi.advanceTimersByTimeAsync(0);
    const summary = await outcome;
    expect(summary).toEqual({ bytesWritten: PNG_BYTES.length, cancelled: false, fileName: 'Chart-2024.png' });
    expect(clicked).toEqual([{ download: 'Chart-2024.png', href: 'blob:zuvo/1' }]);
    expect(savePngExportMock).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(999);
    expect(revokeObjectURL).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(1);
    expect(revokeObjectURL).toHaveBeenCalledWith('blob:zuvo/1');
  });
});

describe('drawRelationshipOverlay', () => {
  const OVERLAY = `<svg xmlns="http://www.w3.org/2000/svg" class="ziwei-relationship-lines ACTIVE_CLASS" style="x">
    <g data-hua="忌"><line class="opposite" style="y"/><text>忌</text></g>
    <g data-hua="禄"><line class="fly-star"/></g>
    <g data-hua="权"><circle/></g>
    <g data-hua="科"><line class="transformation"/></g>
    <g data-hua="?"><line class="other"/></g>
  </svg>`;

  function overlay(active: boolean): SVGSVGElement {
    const markup = OVERLAY.replace('ACTIVE_CLASS', active ? 'active' : '');
    return new DOMParser().parseFromString(markup, 'image/svg+xml').documentElement as unknown as SVGSVGElement;
  }

  let loaded: string[];
  let failLoad: boolean;
  beforeEach(() => {
    loaded = [];
    failLoad = false;
    class FakeImage {
      onload: (() => void) | null = null;
      onerror: (() => void) | null = null;
      set src(value: string) {
        loaded.push(value);
        setTimeout(() => (failLoad ? this.onerror?.() : this.onload?.()), 0);
      }
    }
    vi.stubGlobal('Image', FakeImage);
  });

  function drawnSvg(): Document {
    const url = loaded[0] ?? '';
    const prefix = 'data:image/svg+xml;charset=utf-8,';
    expect(url.startsWith(prefix)).toBe(true);
    return new DOMParser().parseFromString(decodeURIComponent(url.slice(prefix.length)), 'image/svg+xml');
  }

  function canvasWith(context: unknown) {
    return { width: 800, height: 600, getContext: () => context } as unknown as HTMLCanvasElement;
  }

  it.each([
    [true, ['0.62', '0.62', '0.62', '0.62'], '0.92'],
    [false, ['0.52', '0.58', '0.58', '0.52'], '0.43'],
  ])('draws lines from explicit attributes (active %s)', async (active, widths, opacity) => {
    const drawImage = vi.fn();
    await drawRelationshipOverlay(canvasWith({ drawImage }), overlay(active));
    expect(drawImage).toHaveBeenCalledWith(expect.anything(), 0, 0, 800, 600);

    const svg = drawnSvg().documentElement;
    expect([svg.getAttribute('width'), svg.getAttribute('height')]).toEqual(['100%', '100%']);
    expect(svg.hasAttribute('class') || svg.hasAttribute('style')).toBe(false);
    const lines = [...svg.querySelectorAll('line')];
    expect(lines.map((l) => l.getAttribute('stroke'))).toEqual(['#b84949', '#4f885f', '#4876a4', '#7654a0']);
    expect(lines.map((l) => l.getAttribute('stroke-dasharray'))).toEqual(['0.9 1.3', '2.4 1.35', '2.4 1.35', '2.2 1.55']);
    expect(lines.map((l) => l.getAttribute('stroke-width'))).toEqual(widths);
    expect(new Set(lines.map((l) => l.getAttribute('opacity')))).toEqual(new Set([opacity]));
    expect(lines.some((l) => l.hasAttribute('class') || l.hasAttribute('style'))).toBe(false);

    const circle = svg.querySelector('circle');
    expect(circle?.getAttribute('fill')).toBe('#c06c2a1a');
    expect(circle?.getAttribute('stroke')).toBe('#c06c2a');
    const text = svg.querySelector('text');
    expect(text?.getAttribute('fill')).toBe('#b84949');
    expect(text?.getAttribute('paint-order')).toBe('stroke fill');
  });

  it('leaves the overlay in the page untouched', async () => {
    const live = overlay(true);
    const before = new XMLSerializer().serializeToString(live);
    await drawRelationshipOverlay(canvasWith({ drawImage: vi.fn() }), live);
    expect(new XMLSerializer().serializeToString(live)).toBe(before);
  });

  it.each([
    ['an overlay that does not load', true, { drawImage: vi.fn() }, 'PNG_EXPORT_OVERLAY_FAILED'],
    ['a canvas without a 2D context', false, null, 'PNG_EXPORT_RENDER_FAILED'],
  ])('fails for %s', async (_name, fails, context, code) => {
    failLoad = fails;
    await expect(drawRelationshipOverlay(canvasWith(context), overlay(false))).rejects.toThrow(code);
  });
});
