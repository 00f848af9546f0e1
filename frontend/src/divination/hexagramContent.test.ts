import { describe, expect, it } from 'vitest';
import { loadHexagramBook } from './hexagramBook';
import { filterHexagrams, localContent, mergeContent, readImageDataUrl, readRemoteContent, verdictTone } from './hexagramContent';

const book = await loadHexagramBook('zh-Hans');
const qian = book.hexagramByNumber(1)!;

function remote(fields: Record<string, unknown> = {}) {
  return readRemoteContent(
    {
      baihua: null,
      fallback: false,
      imageFolk: null,
      imageGuaxiang: null,
      jiexi: null,
      name: '服务端乾卦',
      number: 1,
      quanjie: null,
      requestedLang: 'zh-Hans',
      source: 'remote',
      yunshi: null,
      zhanduan: null,
      zhanduanData: null,
      ...fields,
    },
    1,
  );
}

describe('local content', () => {
  it('is built from the built-in texts', () => {
    const local = localContent(qian);
    expect(local.source).toBe('local');
    expect(local.name).toBe('乾为天');
    expect(local.yunshi).toBe(qian.judgement);
    expect(local.zhanduan).toBe(qian.judgement);
    expect(local.jiexi).toEqual({ explain: qian.image, items: [], keXiang: '', tuZhong: '' });
    expect(local.baihua).toBe(qian.lines.map((line) => line.plainText).join('\n\n'));
    const firstTwo = `${qian.lines[0]!.text}\n\n${qian.lines[0]!.plainText}\n\n---\n\n${qian.lines[1]!.text}`;
    expect(local.quanjie?.startsWith(`${qian.judgement}\n\n${qian.image}\n\n${firstTwo}`)).toBe(true);
    expect(local.zhanduanData?.gua?.summary).toBe(qian.judgement);
    expect(local.zhanduanData?.yao.map((d) => d.position)).toEqual(['1', '2', '3', '4', '5', '6']);
    expect(local.zhanduanData?.yao[0]?.summary).toBe(qian.lines[0]!.plainText);
  });

  it('reads the image text where a hexagram has no judgement', () => {
    const local = localContent({ ...qian, judgement: '' });
    expect(local.yunshi).toBe(qian.image);
  });
});

describe('merging the service content', () => {
  const local = localContent(qian);

  it('keeps the local content when the service answers a fallback or nothing', () => {
    expect(mergeContent(local, remote({ fallback: true, yunshi: '远端' }))).toBe(local);
    expect(mergeContent(local, null)).toBe(local);
  });

  it('lets the service texts win, keeping the local name and filling gaps', () => {
    const merged = mergeContent(local, remote({ quanjie: '全解远端', jiexi: { explain: '远端解析', items: ['一', 3, ' '], keXiang: null, tuZhong: null } }));
    expect(merged.source).toBe('remote');
    expect(merged.name).toBe('乾为天');
    expect(merged.quanjie).toBe('全解远端');
    expect(merged.jiexi).toEqual({ explain: '远端解析', items: ['一'], keXiang: null, tuZhong: null });
    expect(merged.baihua).toBe(local.baihua);
    expect(merged.zhanduan).toBe(local.zhanduan);
    expect(merged.zhanduanData).toBe(local.zhanduanData);
  });

  it.each([
    ['its own yunshi', { yunshi: '运势远端', zhanduanData: { gua: { summary: '总述' }, yao: [] } }, '运势远端'],
    ['the whole-hexagram summary', { zhanduanData: { gua: { summary: '总述', ji: '吉' }, yao: [] } }, '总述'],
    ['the local yunshi', {}, qian.judgement],
  ])('takes for yunshi %s', (_, fields, expected) => {
    expect(mergeContent(local, remote(fields)).yunshi).toBe(expected);
  });

  it('drops dimensions that carry only a position and health', () => {
    const read = remote({ zhanduanData: { gua: { position: '1', health: '好' }, yao: [{ summary: '初' }, { health: '只有健康' }] } });
    expect(read?.zhanduanData).toEqual({
      gua: null,
      yao: [{ career: null, fortune: null, health: null, ji: null, position: null, relationship: null, summary: '初', wealth: null }],
    });
  });

  it.each([
    ['not an object', 'text'],
    ['another hexagram', { number: 2 }],
    ['a number as text', { number: '1' }],
  ])('refuses a reply that is %s', (_, reply) => {
    expect(readRemoteContent(reply, 1)).toBeNull();
  });
});

describe('the verdict tone', () => {
  it.each([
    ['大吉', 'favorable'],
    ['凶', 'unfavorable'],
    ['兇', 'unfavorable'],
    ['吉中带凶', 'unfavorable'],
    ['平', 'neutral'],
    [null, 'neutral'],
  ])('%s reads %s', (ji, tone) => {
    expect(verdictTone(ji)).toBe(tone);
  });
});

describe('the picture reply', () => {
  it.each([
    [{ dataUrl: 'data:image/webp;base64,UklGRg==' }, 'data:image/webp;base64,UklGRg=='],
    [{ dataUrl: 'data:image/png;base64,iVBORw0KGgo=' }, 'data:image/png;base64,iVBORw0KGgo='],
    [{ dataUrl: 'https://example.com/1.webp' }, null],
    [{ dataUrl: 'data:image/svg+xml;base64,PHN2Zz4=' }, null],
    [{ dataUrl: 'data:image/png;base64,"onerror="x' }, null],
    [null, null],
  ])('%j gives %j', (reply, expected) => {
    expect(readImageDataUrl(reply)).toBe(expected);
  });
});

describe('the library filter', () => {
  const all = book.all();
  const numbers = (search: string, upper: string | null = null) => filterHexagrams(all, search, upper).map((view) => view.number);

  it('matches the number as text', () => {
    expect(numbers('11')).toEqual([11]);
    expect(numbers(' 1 ')).toEqual([1, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 21, 31, 41, 51, 61]);
  });

  it('matches names and abbreviations without regard to case, ignoring the trigram filter', async () => {
    expect(numbers('未济', '111')).toEqual([64]);
    const en = (await loadHexagramBook('en')).all();
    expect(filterHexagrams(en, 'WELL', null).map((view) => view.number)).toEqual([48]);
  });

  it('shows the hexagrams of one upper trigram, or all', () => {
    expect(numbers('', '010')).toEqual([3, 5, 8, 29, 39, 48, 60, 63]);
    expect(numbers('', null)).toHaveLength(64);
  });
});
