// The analysis' readings, patterns and suggestions rebuilt in the interface
// language from the `qimenText` templates. A missing template leaves the
// analysis' own Chinese text; a missing combination name or explanation
// keeps the Chinese one inside the translated sentence.
import type { Geju, KeYing, PalaceAnalysis, PurposeAnalysis } from './qimenAnalysis';
import type { LevelKey } from './qimenTables';

/** A `qimenText` text with its values, or null when the language lacks it. */
export type Lookup = (key: string, values?: Record<string, string>) => string | null;

export interface ReadingWords {
  /** Star, door and god names. */
  term: (name: string) => string;
  gong: (name: string) => string;
  direction: (name: string) => string;
  level: (key: LevelKey) => string;
  ganZhi: (text: string) => string;
}

class Missing extends Error {}

function must(look: Lookup, key: string, values?: Record<string, string>): string {
  const text = look(key, values);
  if (text === null) throw new Missing(key);
  return text;
}

function pairKey(heaven: string, earth: string): string {
  return `${heaven === '甲' ? '戊' : heaven}${earth === '甲' ? '戊' : earth}`;
}

const RELATION_TEMPLATE: Readonly<Record<string, string>> = { 比和: 'tpl.relBiHe', 生入: 'tpl.relShengRu', 生出: 'tpl.relShengChu', 克出: 'tpl.relKeChu', 克入: 'tpl.relKeRu' };

function relation(look: Lookup, rel: string, subject: 'tpl.subjXing' | 'tpl.subjMen'): string | null {
  const template = RELATION_TEMPLATE[rel];
  return template ? must(look, template, { subj: must(look, subject), obj: must(look, 'tpl.objGong') }) : null;
}

export function palaceReading(entry: PalaceAnalysis, look: Lookup, words: ReadingWords): string {
  try {
    const parts = [must(look, `gongYi.${entry.gongNumber}`)];
    if (entry.xing) {
      const xing = entry.xingAlias ? must(look, 'tpl.xingWithAlias', { xing: words.term(entry.xing), alias: entry.xingAlias }) : words.term(entry.xing);
      parts.push(entry.xingFeature ? must(look, 'tpl.xingRuGong', { xing, feature: must(look, `xingFeature.${entry.xing}`) }) : must(look, 'tpl.xingRuGongBare', { xing }));
    }
    if (entry.men) parts.push(must(look, 'tpl.menLinGong', { men: words.term(entry.men), feature: must(look, `menFeature.${entry.men}`) }));
    if (entry.shen) parts.push(must(look, 'tpl.shenLinGong', { shen: words.term(entry.shen), feature: must(look, `shenFeature.${entry.shen}`) }));
    if (entry.tianGan && entry.diGan) {
      const tian = words.ganZhi(entry.tianGan);
      const di = words.ganZhi(entry.diGan);
      const k = entry.keYing;
      if (k) {
        const pair = pairKey(k.tianGan, k.diGan);
        parts.push(
          must(look, 'tpl.tianDiPanKeYing', {
            tian,
            di,
            name: look(`keyingName.${pair}`) ?? k.name,
            jiXiong: must(look, `keyingJiXiong.${k.jiXiong}`),
            explain: look(`keyingExplain.${pair}`) ?? k.explain,
          }),
        );
      } else parts.push(must(look, 'tpl.tianDiPan', { tian, di }));
    }
    const star = relation(look, entry.xingGongRel, 'tpl.subjXing');
    if (star) parts.push(star);
    if (entry.menPo) parts.push(must(look, 'tpl.menPo'));
    else {
      const door = relation(look, entry.menGongRel, 'tpl.subjMen');
      if (door) parts.push(door);
    }
    if (entry.kongWang) parts.push(must(look, 'tpl.kongWang'));
    if (entry.yiMa) parts.push(must(look, 'tpl.yiMa'));
    parts.push(must(look, `tpl.zongDuan_${entry.jiXiong}`));
    return parts.join(must(look, 'tpl.sentenceJoin'));
  } catch (failure) {
    if (failure instanceof Missing) return entry.explain;
    throw failure;
  }
}

/** A stem combination's name and explanation in the interface language. */
export function keYingWords(k: KeYing, look: Lookup): string {
  const pair = pairKey(k.tianGan, k.diGan);
  return `${look(`keyingName.${pair}`) ?? k.name} · ${look(`keyingExplain.${pair}`) ?? k.explain}`;
}

export function gejuName(g: Geju, look: Lookup): string {
  if (g.kind === 'keying') return look(`keyingName.${pairKey(g.tianGan ?? '', g.diGan ?? '')}`) ?? g.name;
  return look(`gejuName.${g.kind}`) ?? g.name;
}

const GEJU_TEMPLATE: Readonly<Record<Geju['kind'], string>> = {
  keying: 'tpl.gejuKeying',
  deshi: 'tpl.gejuDeshi',
  deshiWeiCi: 'tpl.gejuDeshiWeiCi',
  jixing: 'tpl.gejuJixing',
  rumu: 'tpl.gejuRumu',
  wubuyu: 'tpl.gejuWubuyu',
  fuyin: 'tpl.gejuFuyin',
  fanyin: 'tpl.gejuFanyin',
};

export function gejuText(g: Geju, look: Lookup, words: ReadingWords): string {
  const pair = pairKey(g.tianGan ?? '', g.diGan ?? '');
  const values: Record<string, string> = {
    gong: g.gongName ? words.gong(g.gongName) : '',
    tian: words.ganZhi(g.tianGan ?? ''),
    di: words.ganZhi(g.diGan ?? ''),
    xun: words.ganZhi(g.benXun ?? ''),
    timeGan: words.ganZhi(g.timeGan ?? ''),
    dayGan: words.ganZhi(g.dayGan ?? ''),
  };
  if (g.kind === 'keying') {
    const explain = look(`keyingExplain.${pair}`);
    if (explain === null) return g.explain;
    values.explain = explain;
  }
  if (g.kind === 'deshiWeiCi') values.name = look(`keyingName.${pair}`) ?? /「(.*)」/.exec(g.explain)?.[1] ?? '';
  return look(GEJU_TEMPLATE[g.kind], values) ?? g.explain;
}

export function suggestionTexts(analysis: PurposeAnalysis, palaces: Readonly<Record<string, PalaceAnalysis>>, geju: readonly Geju[], look: Lookup, words: ReadingWords): string[] {
  try {
    const out: string[] = [];
    const place = (gong: string, gongName: string, direction: string, level: LevelKey) => ({
      direction: words.direction(direction),
      gong: words.gong(gongName),
      level: words.level(level),
      number: gong,
    });
    const { zhiFu, zhiShi, yongShen } = analysis;
    if (zhiFu) out.push(must(look, 'tpl.sugZhiFu', { ...place(zhiFu.gong, zhiFu.gongName, zhiFu.direction, zhiFu.jiXiong), advice: must(look, `gongAdvice.${zhiFu.jiXiong}`) }));
    if (zhiShi) {
      const values = place(zhiShi.gong, zhiShi.gongName, zhiShi.direction, zhiShi.jiXiong);
      out.push(zhiFu?.gong === zhiShi.gong ? must(look, 'tpl.sugZhiShiSame', values) : must(look, 'tpl.sugZhiShi', { ...values, advice: must(look, `gongAdvice.${zhiShi.jiXiong}`) }));
    }
    const best = analysis.bestGong ? palaces[analysis.bestGong] : undefined;
    if (best) out.push(must(look, 'tpl.sugBestGong', place(analysis.bestGong, best.gongName, best.direction, best.jiXiong)));
    if (yongShen) {
      const name = yongShen.name === '驿马' ? (look('tpl.horse') ?? yongShen.name) : words.term(yongShen.name);
      const values = { ...place(yongShen.gong, yongShen.gongName, yongShen.direction, yongShen.jiXiong), name, tip: look(`yongShenTip.${yongShen.matter}`) ?? yongShen.tip };
      const purpose = look(`purpose.${yongShen.matter}`);
      out.push(purpose === null ? must(look, 'tpl.sugYongShenNoPurpose', values) : must(look, 'tpl.sugYongShen', { ...values, purpose }));
    }
    const names = (verdict: 'ji' | 'xiong') => [...new Set(geju.filter((g) => g.jiXiong === verdict).map((g) => gejuName(g, look)))].join(must(look, 'tpl.gejuListJoin'));
    const good = names('ji');
    const bad = names('xiong');
    if (good) out.push(must(look, 'tpl.sugJiGe', { names: good }));
    if (bad) out.push(must(look, 'tpl.sugXiongGe', { names: bad }));
    return out.length ? out : analysis.suggestions;
  } catch (failure) {
    if (failure instanceof Missing) return analysis.suggestions;
    throw failure;
  }
}
