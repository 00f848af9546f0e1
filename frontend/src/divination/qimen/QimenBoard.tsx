// The nine-palace board of a qimen chart with the selected palace's detail
// and the overview of the analysis.
import type { i18n as I18n } from 'i18next';
import { useTranslation } from 'react-i18next';
import type { SupportedLanguage } from '../../i18n/languages';
import { localizeGanZhi, localizeSolarTerm } from '../../i18n/terms';
import { formatCastTime } from '../workshop';
import type { QimenChart } from './qimenEngine';
import { chartDate, ganZhiColour } from './qimenRecord';
import { gejuName, gejuText, keYingWords, palaceReading, suggestionTexts, type Lookup, type ReadingWords } from './qimenReadings';
import { decadeHead, ELEMENT_NAMES, type Palace } from './qimenTables';
import { QIMEN_TEXT_TREES } from './qimenTextTrees';

const LAYOUT: readonly Palace[] = ['4', '9', '2', '3', '5', '7', '8', '1', '6'];

function usesGlossary(language: SupportedLanguage): boolean {
  return language.startsWith('zh') || language === 'ja' || language === 'ko';
}

/** Adds the reading templates to the `qimenText` namespace, once per instance. */
function installQimenText(i18n: I18n) {
  if (typeof i18n.getResource('zh-Hans', 'qimenText', 'tpl.sentenceJoin') === 'string') return;
  for (const [language, tree] of Object.entries(QIMEN_TEXT_TREES)) i18n.addResourceBundle(language, 'qimenText', tree, true, true);
}

export function useQimenWords(language: SupportedLanguage) {
  const { t, i18n } = useTranslation();
  installQimenText(i18n);
  // Exactly the interface language: a missing text keeps the Chinese reading.
  const look: Lookup = (key, values) => {
    const text: unknown = i18n.getResource(language, 'qimenText', key);
    if (typeof text !== 'string') return null;
    return values ? text.replace(/\{\{(\w+)\}\}/g, (_, name: string) => values[name] ?? '') : text;
  };
  const glossary = (term: string): string => {
    if (!term || !usesGlossary(language)) return term;
    if (term === '禽芮') return `${t('qimen:glossary.天禽')}${t('qimen:glossary.天芮')}`;
    return t(`qimen:glossary.${term}`, { defaultValue: term });
  };
  const group = (name: string, key: string) => (key ? t(`qimen:${name}.${key}`, { defaultValue: key }) : '');
  const words: ReadingWords = {
    term: glossary,
    gong: (name) => group('gong', name),
    direction: (name) => group('direction', name),
    level: (key) => t(`qimen:jiXiong.${key}`),
    ganZhi: (text) => localizeGanZhi(text, language),
  };
  return { t, glossary, group, look, words };
}

function GanZhi({ text, language }: { text: string; language: SupportedLanguage }) {
  return (
    <span className="qimen-ganzhi">
      {[...text].map((char, i) => (
        <span key={i} style={{ color: ganZhiColour(char) }}>
          {localizeGanZhi(char, language)}
        </span>
      ))}
    </span>
  );
}

export interface QimenBoardProps {
  chart: QimenChart;
  language: SupportedLanguage;
  selected: string;
  showAnGan: boolean;
  onSelect: (palace: string) => void;
}

export function QimenBoard({ chart, language, selected, showAnGan, onSelect }: QimenBoardProps) {
  const { t, glossary, group, look, words } = useQimenWords(language);
  const gongLabel = (palace: string) => `${group('gong', chart.jiuGongAnalysis[palace as Palace]?.gongName ?? '')}${palace}`;
  const when = chartDate(chart.basicInfo.date);
  const dateText = when ? formatCastTime(when.toISOString(), language) : chart.basicInfo.date.replace(/ 星期.$/, '');
  const voids = chart.kongWangZhi.length ? chart.kongWangZhi.map((z) => localizeGanZhi(z, language)).join(' · ') : '—';
  const horse = chart.maStar.zhi ? `${localizeGanZhi(chart.maStar.zhi, language)} → ${gongLabel(chart.maStar.gong)}` : '—';
  const entry = chart.jiuGongAnalysis[selected as Palace];
  const analysis = chart.analysis;

  return (
    <section className="qimen-result" aria-label={t('qimen:result.title')} data-ju={chart.juShu.formatCode}>
      <div className="qimen-summary">
        <span className="qimen-pillars">
          {(['year', 'month', 'day', 'time'] as const).map((key) => (
            <GanZhi key={key} text={chart.siZhu[key]} language={language} />
          ))}
        </span>
        <span className="qimen-duty" data-role="zhiFu">
          {t('qimen:pan.zhiFu')} {glossary(chart.zhiFuXing)} → {gongLabel(chart.zhiFuGong)}
        </span>
        <span className="qimen-duty" data-role="zhiShi">
          {t('qimen:pan.zhiShi')} {glossary(chart.zhiShiMen)} → {gongLabel(chart.zhiShiGong)}
        </span>
      </div>
      <div className="qimen-meta">
        <span>
          {t('qimen:pan.xunShou')} {localizeGanZhi(chart.siZhu.time ? decadeHead(chart.siZhu.time) : '', language)}
          {localizeGanZhi(chart.xunShou, language)}
        </span>
        <span>
          {t('qimen:pan.kongWang')} {voids}
        </span>
        <span>
          {t('qimen:pan.maStar')} {horse}
        </span>
        <span>{t(`qimen:settings.${chart.basicInfo.dingJuMethod}`)}</span>
        <span>
          {t('qimen:pan.juTitle', { dun: t(`qimen:dun.${chart.juShu.type}`), num: chart.juShu.number, yuan: group('yuan', chart.juShu.yuan) })}
        </span>
        <span className="qimen-term">
          {localizeSolarTerm(chart.juShu.jieQiName, language)} · {dateText}
        </span>
        {chart.basicInfo.trueSolar ? (
          <span className="qimen-place">
            {t('qimen:pan.place')} {chart.basicInfo.trueSolar.cityName}
          </span>
        ) : null}
        {chart.basicInfo.lateZiApplied ? <span className="qimen-latezi">{t('qimen:pan.lateZiApplied')}</span> : null}
      </div>
      <div className="qimen-board" role="group">
        {LAYOUT.map((palace) => {
          const cell = chart.jiuGongAnalysis[palace];
          const flags = [palace === '5' ? 'center' : '', palace === chart.zhiFuGong ? 'zhifu' : '', palace === chart.zhiShiGong ? 'zhishi' : ''].filter(Boolean).join(' ');
          return (
            <button
              key={palace}
              type="button"
              className={`qimen-cell${palace === selected ? ' selected' : ''}`}
              data-palace={palace}
              data-flags={flags}
              aria-pressed={palace === selected}
              onClick={() => onSelect(palace)}
            >
              <span className="qimen-cell-top">
                <span className="qimen-god">{glossary(chart.baShen[palace])}</span>
                {chart.kongWangGong.includes(palace) ? <span className="qimen-mark">{glossary('空')}</span> : null}
                {chart.maStar.gong === palace ? <span className="qimen-mark">{glossary('马')}</span> : null}
              </span>
              <span className="qimen-cell-core">
                <span className="qimen-heaven" style={{ color: ganZhiColour(chart.tianPan[palace]) }}>
                  {localizeGanZhi(chart.tianPan[palace], language)}
                </span>
                <span className="qimen-star">{glossary(chart.jiuXing[palace])}</span>
                <span className="qimen-earth" style={{ color: ganZhiColour(chart.diPan[palace]) }}>
                  {localizeGanZhi(chart.diPan[palace], language)}
                </span>
                <span className="qimen-door">{glossary(chart.baMen[palace])}</span>
              </span>
              <span className="qimen-cell-foot">
                {group('gong', cell?.gongName ?? '')}
                {palace}
                {showAnGan ? <span className="qimen-hidden"> {localizeGanZhi(chart.anGan[palace], language)}</span> : null}
              </span>
            </button>
          );
        })}
      </div>
      {entry ? (
        <div className="qimen-detail" data-palace={selected}>
          <h4>
            {group('gong', entry.gongName)}
            {selected} · {group('direction', entry.direction)} · {t(`qimen:detail.element`)} {group('element', ELEMENT_NAMES[entry.element])}
          </h4>
          <p className="qimen-level" data-level={entry.jiXiong}>
            {t('qimen:detail.level')} {t(`qimen:jiXiong.${entry.jiXiong}`)}
          </p>
          <dl className="workshop-facts">
            {entry.xing ? (
              <div>
                <dt>{t('qimen:detail.star')}</dt>
                <dd>
                  {glossary(entry.xing)}
                  {entry.xingAlias ? ` (${entry.xingAlias})` : ''} {look(`xingFeature.${entry.xing}`) ?? entry.xingFeature}
                </dd>
              </div>
            ) : null}
            {entry.men ? (
              <div>
                <dt>{t('qimen:detail.door')}</dt>
                <dd>
                  {glossary(entry.men)} {look(`menFeature.${entry.men}`) ?? entry.menFeature}
                </dd>
              </div>
            ) : null}
            {entry.shen ? (
              <div>
                <dt>{t('qimen:detail.god')}</dt>
                <dd>
                  {glossary(entry.shen)} {look(`shenFeature.${entry.shen}`) ?? entry.shenFeature}
                </dd>
              </div>
            ) : null}
            <div>
              <dt>
                {t('qimen:detail.heaven')} / {t('qimen:detail.earth')} / {t('qimen:detail.hidden')}
              </dt>
              <dd>
                {localizeGanZhi(entry.tianGan, language)} / {localizeGanZhi(entry.diGan, language)} / {localizeGanZhi(entry.anGan, language)}
              </dd>
            </div>
            <div>
              <dt>
                {t('qimen:detail.starRel')} / {t('qimen:detail.doorRel')}
              </dt>
              <dd>
                {group('relation', entry.xingGongRel) || '—'} / {group('relation', entry.menGongRel) || '—'}
              </dd>
            </div>
            {entry.keYing ? (
              <div>
                <dt>{t('qimen:detail.keYing')}</dt>
                <dd>
                  {keYingWords(entry.keYing, look)}
                </dd>
              </div>
            ) : null}
          </dl>
          <p className="qimen-tags">
            {entry.menPo ? <span className="qimen-tag">{t('qimen:detail.menPo')}</span> : null}
            {entry.kongWang ? <span className="qimen-tag">{t('qimen:pan.kongWang')}</span> : null}
            {entry.yiMa ? <span className="qimen-tag">{t('qimen:pan.maStar')}</span> : null}
          </p>
          <p className="qimen-reading">{palaceReading(entry, look, words)}</p>
        </div>
      ) : null}
      <div className="qimen-overview">
        <h4>{t('qimen:overview.title')}</h4>
        <p>
          {t('qimen:pan.zhiFu')} {analysis.zhiFu ? t(`qimen:jiXiong.${analysis.zhiFu.jiXiong}`) : '—'} · {t('qimen:pan.zhiShi')}{' '}
          {analysis.zhiShi ? t(`qimen:jiXiong.${analysis.zhiShi.jiXiong}`) : '—'}
        </p>
        <h5>{t('qimen:overview.suggestions')}</h5>
        <ul className="qimen-suggestions">
          {suggestionTexts(analysis, chart.jiuGongAnalysis, chart.geju, look, words).map((text, i) => (
            <li key={i}>{text}</li>
          ))}
        </ul>
        {analysis.yongShen ? (
          <p className="qimen-yongshen">
            {t('qimen:overview.yongShen')} {glossary(analysis.yongShen.name)} · {group('gong', analysis.yongShen.gongName)}
            {analysis.yongShen.gong} · {group('direction', analysis.yongShen.direction)} · {look(`yongShenTip.${analysis.yongShen.matter}`) ?? analysis.yongShen.tip}
          </p>
        ) : null}
        <h5>{t('qimen:overview.geju')}</h5>
        {chart.geju.length ? (
          <ul className="qimen-geju">
            {chart.geju.map((g, i) => (
              <li key={i} data-kind={g.kind} data-verdict={g.jiXiong}>
                <strong>{gejuName(g, look)}</strong> {gejuText(g, look, words)}
              </li>
            ))}
          </ul>
        ) : (
          <p>{t('qimen:overview.none')}</p>
        )}
      </div>
    </section>
  );
}

