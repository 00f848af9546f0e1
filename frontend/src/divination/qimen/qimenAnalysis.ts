// Palace analysis of a finished qimen chart: per-palace scores and readings,
// the chart's patterns and the palaces that matter for the question.
import {
  CARRIED_STAR, COMBINATIONS, CONTROLS, decadeHead, DESHI_PAIRS, DOOR_FACTS, FLAWED_PAIRS, GENERATES, GOD_FACTS, HOME_STAR, LEVEL_ADVICE,
  LEVEL_SENTENCE, LEVEL_TEXT, NOTABLE_COMBINATIONS, OPPOSITE, PALACE_DESCRIPTIONS, PALACE_FACTS, PALACES, PUNISHMENT_PALACE,
  PURPOSES, STAR_FACTS, STEM_ELEMENT, TOMB_PALACE, USEFUL_GODS, VERDICT_TEXT, YANG_STEMS,
  type ElementKey, type LevelKey, type Palace, type Purpose, type Verdict,
} from './qimenTables';

export type Relation = '' | '比和' | '生出' | '生入' | '克出' | '克入';

export interface KeYing {
  name: string;
  jiXiong: Verdict;
  explain: string;
  tianGan: string;
  diGan: string;
}

export interface PalaceAnalysis {
  gongNumber: number;
  gongName: string;
  direction: string;
  element: ElementKey;
  xing: string;
  xingAlias: string;
  xingFeature: string;
  men: string;
  menFeature: string;
  shen: string;
  shenFeature: string;
  tianGan: string;
  diGan: string;
  anGan: string;
  xingGongRel: Relation;
  menGongRel: Relation;
  menPo: boolean;
  keYing: KeYing | null;
  kongWang: boolean;
  yiMa: boolean;
  score: number;
  jiXiong: LevelKey;
  jiXiongText: string;
  explain: string;
}

export type GejuKind = 'keying' | 'deshi' | 'deshiWeiCi' | 'jixing' | 'rumu' | 'wubuyu' | 'fuyin' | 'fanyin';

export interface Geju {
  name: string;
  jiXiong: 'ji' | 'xiong';
  explain: string;
  kind: GejuKind;
  gong?: string;
  gongName?: string;
  tianGan?: string;
  diGan?: string;
  benXun?: string;
  dayGan?: string;
  timeGan?: string;
}

export interface PalaceSummary {
  gong: string;
  gongName: string;
  direction: string;
  jiXiong: LevelKey;
  jiXiongText: string;
}

export interface YongShen {
  name: string;
  gong: string;
  gongName: string;
  direction: string;
  jiXiong: LevelKey;
  jiXiongText: string;
  matter: string;
  tip: string;
}

export interface PurposeAnalysis {
  zhiFu: PalaceSummary | null;
  zhiShi: PalaceSummary | null;
  bestGong: string;
  yongShen: YongShen | null;
  suggestions: string[];
}

/** The chart fields the analysis reads. */
export interface AnalysisInput {
  siZhu: { day: string; time: string };
  xunShou: string;
  tianPan: Record<Palace, string>;
  diPan: Record<Palace, string>;
  jiuXing: Record<Palace, string>;
  baMen: Record<Palace, string>;
  baShen: Record<Palace, string>;
  anGan: Record<Palace, string>;
  zhiFuGong: string;
  zhiShiGong: string;
  kongWangGong: string[];
  maStar: { zhi: string; gong: string };
}

export interface QimenAnalysisResult {
  jiuGongAnalysis: Record<Palace, PalaceAnalysis>;
  geju: Geju[];
  analysis: PurposeAnalysis;
}

export function relationOf(subject: ElementKey | undefined, palace: ElementKey | undefined): Relation {
  if (!subject || !palace) return '';
  if (subject === palace) return '比和';
  if (GENERATES[subject] === palace) return '生出';
  if (GENERATES[palace] === subject) return '生入';
  if (CONTROLS[subject] === palace) return '克出';
  if (CONTROLS[palace] === subject) return '克入';
  return '';
}

/** The combination of a heaven stem over an earth stem; 甲 reads as 戊. */
export function keYingOf(heaven: string, earth: string): KeYing | null {
  const h = heaven === '甲' ? '戊' : heaven;
  const e = earth === '甲' ? '戊' : earth;
  const combination = COMBINATIONS.get(`${h}${e}`);
  if (!heaven || !earth || !combination) return null;
  return { name: combination.name, jiXiong: combination.verdict, explain: combination.explain, tianGan: heaven, diGan: earth };
}

export function levelOf(score: number): LevelKey {
  if (score >= 2.5) return 'da_ji';
  if (score >= 1) return 'xiao_ji';
  if (score > -1) return 'ping';
  if (score > -2.5) return 'xiao_xiong';
  return 'da_xiong';
}

const STAR_RELATION_SCORE: Readonly<Record<Relation, number>> = { '': 0, 生入: 1, 比和: 0.5, 生出: 0.5, 克入: -1, 克出: 0 };
const DOOR_RELATION_SCORE: Readonly<Record<Relation, number>> = { '': 0, 克出: -2, 克入: -1, 生入: 1, 比和: 1, 生出: 0.5 };
const TYPE_SCORE: Readonly<Record<Verdict, number>> = { ji: 1, xiong: -1, ping: 0 };
const COMBINATION_SCORE: Readonly<Record<Verdict, number>> = { ji: 1.5, xiong: -1.5, ping: 0 };

function relationSentence(relation: Relation, subject: '星' | '门'): string {
  switch (relation) {
    case '比和':
      return `${subject}与宫比和，气势相通`;
    case '生入':
      return `宫生${subject}，得生有力`;
    case '生出':
      return `${subject}生宫，泄气耗力`;
    case '克出':
      return `${subject}克宫`;
    case '克入':
      return `宫克${subject}，受制不利`;
    default:
      return '';
  }
}

function analysePalace(chart: AnalysisInput, palace: Palace): PalaceAnalysis {
  const facts = PALACE_FACTS[palace];
  const xing = chart.jiuXing[palace] ?? '';
  const men = chart.baMen[palace] ?? '';
  const shen = chart.baShen[palace] ?? '';
  const star = STAR_FACTS[xing];
  const door = DOOR_FACTS[men];
  const god = GOD_FACTS[shen];
  const tianGan = chart.tianPan[palace] ?? '';
  const diGan = chart.diPan[palace] ?? '';
  const xingGongRel = relationOf(star?.element, facts.element);
  const menGongRel = relationOf(door?.element, facts.element);
  const menPo = menGongRel === '克出';
  const keYing = keYingOf(tianGan, diGan);
  const kongWang = chart.kongWangGong.includes(palace);
  const yiMa = chart.maStar.gong === palace;

  let score = 0;
  if (door) score += TYPE_SCORE[door.type];
  if (god) score += TYPE_SCORE[god.type];
  score += STAR_RELATION_SCORE[xingGongRel];
  score += DOOR_RELATION_SCORE[menGongRel];
  if (keYing) score += COMBINATION_SCORE[keYing.jiXiong];
  if (kongWang) score /= 2;
  const level = levelOf(score);

  const sentences: string[] = [PALACE_DESCRIPTIONS[palace]];
  if (xing) {
    const alias = star?.alias ? `(${star.alias})` : '';
    // The combined star has no feature of its own.
    sentences.push(star ? `${xing}${alias}入宫，${star.feature}。` : `${xing}入宫。`);
  }
  if (men) sentences.push(`${men}临宫，${door?.feature ?? ''}。`);
  if (shen) sentences.push(`${shen}临宫，${god?.feature ?? ''}。`);
  if (tianGan && diGan) {
    const named = keYing ? `，为「${keYing.name}」(${VERDICT_TEXT[keYing.jiXiong]})，${keYing.explain}` : '';
    sentences.push(`天盘${tianGan}加地盘${diGan}${named}。`);
  }
  const starSentence = relationSentence(xingGongRel, '星');
  if (starSentence) sentences.push(`${starSentence}。`);
  if (menPo) sentences.push('门迫(门克宫)，吉门减力、凶门更凶。');
  else {
    const doorSentence = relationSentence(menGongRel, '门');
    if (doorSentence) sentences.push(`${doorSentence}。`);
  }
  if (kongWang) sentences.push('此宫值空亡，吉凶力量减半，所主之事易落空、宜实不宜虚。');
  if (yiMa) sentences.push('驿马临宫，主动象、变动、出行远行有利。');
  sentences.push(LEVEL_SENTENCE[level]);

  return {
    gongNumber: Number(palace),
    gongName: facts.name,
    direction: facts.direction,
    element: facts.element,
    xing,
    xingAlias: star?.alias ?? '',
    xingFeature: star?.feature ?? '',
    men,
    menFeature: door?.feature ?? '',
    shen,
    shenFeature: god?.feature ?? '',
    tianGan,
    diGan,
    anGan: chart.anGan[palace] ?? '',
    xingGongRel,
    menGongRel,
    menPo,
    keYing,
    kongWang,
    yiMa,
    score,
    jiXiong: level,
    jiXiongText: LEVEL_TEXT[level],
    explain: sentences.join(' '),
  };
}

const OUTER: readonly Palace[] = ['1', '2', '3', '4', '6', '7', '8', '9'];

function patternsOf(chart: AnalysisInput): Geju[] {
  const list: Geju[] = [];
  const instrument = chart.xunShou;
  const decade = decadeHead(chart.siZhu.time);
  for (const palace of OUTER) {
    const gongName = PALACE_FACTS[palace].name;
    const h = chart.tianPan[palace] ?? '';
    const e = chart.diPan[palace] ?? '';
    const pair = `${h}${e}`;
    const keYing = keYingOf(h, e);
    let deshi: Geju | null = null;
    if (DESHI_PAIRS.has(pair) && e === instrument) {
      const head = `${gongName}宫${h}奇得地盘${e}仪之使(${e}为本旬${decade}直符所乘之仪)`;
      const flawed = FLAWED_PAIRS.has(pair);
      deshi = {
        name: '三奇得使',
        jiXiong: 'ji',
        explain: flawed ? `${head}：本为「${keYing?.name ?? ''}」之微疵，得本旬直符同临，转作吉论，可用之而吉。` : `${head}，利于用事、有贵助。`,
        kind: flawed ? 'deshiWeiCi' : 'deshi',
        gong: palace,
        gongName,
        tianGan: h,
        diGan: e,
        benXun: decade,
      };
    }
    const absorbed = deshi?.kind === 'deshiWeiCi';
    if (keYing && NOTABLE_COMBINATIONS.has(keYing.name) && !absorbed) {
      list.push({
        name: keYing.name,
        jiXiong: keYing.jiXiong === 'ji' ? 'ji' : 'xiong',
        explain: `${gongName}宫天盘${h}加地盘${e}：${keYing.explain}`,
        kind: 'keying',
        gong: palace,
        gongName,
        tianGan: h,
        diGan: e,
      });
    }
    if (deshi) list.push(deshi);
    if (PUNISHMENT_PALACE[h] === palace) {
      list.push({ name: '六仪击刑', jiXiong: 'xiong', explain: `天盘${h}仪加临${gongName}宫犯地支相刑，主刑伤、官非、疾病。`, kind: 'jixing', gong: palace, gongName, tianGan: h });
    }
    if (TOMB_PALACE[h] === palace) {
      list.push({ name: '三奇入墓', jiXiong: 'xiong', explain: `${h}奇入${gongName}宫之墓，吉不吉、凶不凶，所主之事无力、宜静。`, kind: 'rumu', gong: palace, gongName, tianGan: h });
    }
  }

  const timeGan = chart.siZhu.time[0] ?? '';
  const dayGan = chart.siZhu.day[0] ?? '';
  if (isFiveNotMeet(timeGan, dayGan)) {
    list.push({ name: '五不遇时', jiXiong: 'xiong', explain: `时干${timeGan}克日干${dayGan}，为五不遇时，如临七杀，用事多不遂，宜谨慎择机。`, kind: 'wubuyu', dayGan, timeGan });
  }

  let home = 0;
  let opposite = 0;
  for (const palace of OUTER) {
    const star = chart.jiuXing[palace] === CARRIED_STAR ? '天芮' : chart.jiuXing[palace];
    const homePalace = PALACES.find((p) => p !== '5' && HOME_STAR[p] === star);
    if (!homePalace) continue;
    if (homePalace === palace) home += 1;
    if (OPPOSITE[homePalace] === palace) opposite += 1;
  }
  if (home === 8) list.push({ name: '九星伏吟', jiXiong: 'xiong', explain: '九星各归本位，主静止、停滞、旧事重现，凡事宜守不宜动。', kind: 'fuyin' });
  else if (opposite === 8) list.push({ name: '九星反吟', jiXiong: 'xiong', explain: '九星尽落对宫，主反复、动荡、事与愿违，谋为多变。', kind: 'fanyin' });
  return list;
}

/** The hour stem controls the day stem and both are yang or both yin. */
export function isFiveNotMeet(timeGan: string, dayGan: string): boolean {
  const t = STEM_ELEMENT[timeGan];
  const d = STEM_ELEMENT[dayGan];
  return !!t && !!d && CONTROLS[t] === d && YANG_STEMS.has(timeGan) === YANG_STEMS.has(dayGan);
}

function summaryOf(palaces: Record<Palace, PalaceAnalysis>, gong: string): PalaceSummary | null {
  const entry = palaces[gong as Palace];
  if (!entry) return null;
  return { gong, gongName: entry.gongName, direction: entry.direction, jiXiong: entry.jiXiong, jiXiongText: entry.jiXiongText };
}

function isPurpose(value: string): value is Purpose {
  return (PURPOSES as readonly string[]).includes(value);
}

function purposeAnalysis(chart: AnalysisInput, palaces: Record<Palace, PalaceAnalysis>, geju: Geju[], purposeText: string): PurposeAnalysis {
  const purpose: Purpose = purposeText && isPurpose(purposeText) ? purposeText : '综合';
  const zhiFu = summaryOf(palaces, chart.zhiFuGong);
  const zhiShi = summaryOf(palaces, chart.zhiShiGong);
  let bestGong = '';
  let best = -Infinity;
  for (const palace of PALACES) {
    if (palaces[palace].score > best) {
      best = palaces[palace].score;
      bestGong = palace;
    }
  }

  let yongShen: YongShen | null = null;
  const useful = USEFUL_GODS[purpose];
  for (const god of useful?.gods ?? []) {
    const gong =
      god.kind === 'horse'
        ? chart.maStar.gong
        : PALACES.find((p) => chart.baMen[p] === god.name || chart.baShen[p] === god.name || chart.jiuXing[p] === god.name || chart.tianPan[p] === god.name);
    if (!gong) continue;
    const entry = palaces[gong as Palace];
    const facts = PALACE_FACTS[gong as Palace];
    yongShen = {
      name: god.name,
      gong,
      gongName: entry?.gongName ?? facts?.name ?? '',
      direction: entry?.direction ?? facts?.direction ?? '',
      jiXiong: entry?.jiXiong ?? 'ping',
      jiXiongText: entry?.jiXiongText ?? '平',
      matter: purpose,
      tip: useful!.tip,
    };
    break;
  }

  const suggestions: string[] = [];
  const place = (s: PalaceSummary) => `${s.direction}方(${s.gongName}宫)，该宫${s.jiXiongText}。`;
  if (zhiFu) suggestions.push(`【值符】主事之贵，落${place(zhiFu)}${LEVEL_ADVICE[zhiFu.jiXiong]}`);
  if (zhiShi) {
    const same = zhiFu !== null && zhiFu.gong === zhiShi.gong;
    suggestions.push(same ? `【值使】主事之门，同落${place(zhiShi)}` : `【值使】主事之门，落${place(zhiShi)}${LEVEL_ADVICE[zhiShi.jiXiong]}`);
  }
  if (bestGong) {
    const b = palaces[bestGong as Palace];
    suggestions.push(`全盘最有利在${b.direction}方(${b.gongName}宫，${b.jiXiongText})，可多往此方位用事。`);
  }
  if (yongShen) {
    suggestions.push(`【用神】${purpose}取${yongShen.name}为用，落${yongShen.direction}方(${yongShen.gongName}宫)，状态${yongShen.jiXiongText}。${yongShen.tip}`);
  }
  const names = (verdict: 'ji' | 'xiong') => [...new Set(geju.filter((g) => g.jiXiong === verdict).map((g) => g.name))];
  const good = names('ji');
  const bad = names('xiong');
  if (good.length) suggestions.push(`本盘见吉格：${good.join('、')}，可借势而为。`);
  if (bad.length) suggestions.push(`本盘见凶格：${bad.join('、')}，所涉之事尤须谨慎。`);
  return { zhiFu, zhiShi, bestGong, yongShen, suggestions };
}

/** Scores, patterns and the purpose analysis of a chart. */
export function analyseQimen(chart: AnalysisInput, purpose: string): QimenAnalysisResult {
  const jiuGongAnalysis = Object.fromEntries(PALACES.map((p) => [p, analysePalace(chart, p)])) as Record<Palace, PalaceAnalysis>;
  const geju = patternsOf(chart);
  return { jiuGongAnalysis, geju, analysis: purposeAnalysis(chart, jiuGongAnalysis, geju, purpose) };
}
