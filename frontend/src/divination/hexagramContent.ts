// The reading content of one hexagram: built from the local texts, then
// enriched by the service's content when that arrives.
import type { DesktopHexagramContentDimension, DesktopHexagramJiexi } from '../host/types';
import type { HexagramView } from './hexagramBook';

export type ContentDimension = DesktopHexagramContentDimension;
export type ContentJiexi = DesktopHexagramJiexi;

export interface ReadingContent {
  baihua: string | null;
  fallback: boolean;
  jiexi: ContentJiexi | null;
  name: string;
  number: number;
  quanjie: string | null;
  requestedLang: string | null;
  source: 'local' | 'remote';
  yunshi: string | null;
  zhanduan: string | null;
  zhanduanData: { gua: ContentDimension | null; yao: ContentDimension[] } | null;
  [extra: string]: unknown;
}

const BLANK_LINE = '\n\n';

function emptyDimension(): ContentDimension {
  return { career: null, fortune: null, health: null, ji: null, position: null, relationship: null, summary: null, wealth: null };
}

/** The content a hexagram has before (or without) the service's. */
export function localContent(hexagram: HexagramView): ReadingContent {
  const plain = hexagram.lines.map((line) => line.plainText).filter((text) => text !== '');
  const linesText = hexagram.lines.map((line) => [line.text, line.plainText].join(BLANK_LINE)).join(`${BLANK_LINE}---${BLANK_LINE}`);
  const overall = hexagram.judgement || hexagram.image;
  return {
    baihua: plain.join(BLANK_LINE),
    fallback: false,
    jiexi: { explain: hexagram.image, items: [], keXiang: '', tuZhong: '' },
    name: hexagram.name,
    number: hexagram.number,
    quanjie: [hexagram.judgement, hexagram.image, linesText].join(BLANK_LINE),
    requestedLang: null,
    source: 'local',
    yunshi: overall,
    zhanduan: overall,
    zhanduanData: {
      gua: { ...emptyDimension(), summary: overall },
      yao: hexagram.lines.map((line, index) => ({
        ...emptyDimension(),
        position: String(index + 1),
        summary: line.plainText || line.text || '',
      })),
    },
  };
}

const isRecord = (value: unknown): value is Record<string, unknown> => typeof value === 'object' && value !== null && !Array.isArray(value);
const text = (value: unknown): string | null => (typeof value === 'string' && value.trim() !== '' ? value : null);

function readDimension(value: unknown): ContentDimension | null {
  if (!isRecord(value)) return null;
  const dimension: ContentDimension = {
    career: text(value.career),
    fortune: text(value.fortune),
    health: text(value.health),
    ji: text(value.ji),
    position: text(value.position),
    relationship: text(value.relationship),
    summary: text(value.summary),
    wealth: text(value.wealth),
  };
  const { ji, summary, career, fortune, relationship, wealth } = dimension;
  return ji || summary || career || fortune || relationship || wealth ? dimension : null;
}

/**
 * The host's content reply as the views use it; null when it is not one.
 * Members are re-read by kind so that a malformed field cannot reach a view.
 */
export function readRemoteContent(reply: unknown, number: number): ReadingContent | null {
  if (!isRecord(reply) || reply.number !== number) return null;
  const jiexi = isRecord(reply.jiexi)
    ? {
        explain: text(reply.jiexi.explain),
        items: Array.isArray(reply.jiexi.items) ? reply.jiexi.items.filter((item): item is string => text(item) !== null) : [],
        keXiang: text(reply.jiexi.keXiang),
        tuZhong: text(reply.jiexi.tuZhong),
      }
    : null;
  const data = isRecord(reply.zhanduanData) ? reply.zhanduanData : null;
  const gua = data ? readDimension(data.gua) : null;
  const yao = data && Array.isArray(data.yao) ? data.yao.map(readDimension).filter((d): d is ContentDimension => d !== null) : [];
  return {
    ...reply,
    baihua: text(reply.baihua),
    fallback: reply.fallback === true,
    jiexi,
    name: typeof reply.name === 'string' ? reply.name : '',
    number,
    quanjie: text(reply.quanjie),
    requestedLang: text(reply.requestedLang),
    source: 'remote',
    yunshi: text(reply.yunshi),
    zhanduan: text(reply.zhanduan),
    zhanduanData: gua || yao.length > 0 ? { gua, yao } : null,
  };
}

/** The service's content over the local one; a fallback answer keeps the local texts. */
export function mergeContent(local: ReadingContent, remote: ReadingContent | null): ReadingContent {
  if (!remote || remote.fallback) return local;
  return {
    ...local,
    ...remote,
    baihua: remote.baihua || local.baihua,
    jiexi: remote.jiexi ?? local.jiexi,
    name: local.name,
    quanjie: remote.quanjie || local.quanjie,
    source: 'remote',
    yunshi: remote.yunshi || remote.zhanduanData?.gua?.summary || local.yunshi,
    zhanduan: remote.zhanduan || local.zhanduan,
    zhanduanData: remote.zhanduanData ?? local.zhanduanData,
  };
}

export type VerdictTone = 'favorable' | 'unfavorable' | 'neutral';

export function verdictTone(ji: string | null): VerdictTone {
  if (!ji) return 'neutral';
  if (ji.includes('凶') || ji.includes('兇')) return 'unfavorable';
  if (ji.includes('吉')) return 'favorable';
  return 'neutral';
}

/** The picture of a reply when it is an image data URL; anything else shows the symbol. */
export function readImageDataUrl(reply: unknown): string | null {
  if (!isRecord(reply) || typeof reply.dataUrl !== 'string') return null;
  return /^data:image\/(png|jpeg|webp);base64,[A-Za-z0-9+/]+={0,2}$/.test(reply.dataUrl) ? reply.dataUrl : null;
}

/** Hexagrams whose number, name or abbreviation holds the search text. */
export function filterHexagrams<T extends HexagramView>(all: readonly T[], search: string, upper: string | null): T[] {
  const needle = search.trim().toLowerCase();
  if (needle !== '') {
    return all.filter(
      (view) => String(view.number).includes(needle) || view.name.toLowerCase().includes(needle) || view.abbreviation.toLowerCase().includes(needle),
    );
  }
  return upper === null ? [...all] : all.filter((view) => view.binary.startsWith(upper));
}
