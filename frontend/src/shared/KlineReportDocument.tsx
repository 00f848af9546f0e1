// The finished life K-line report: the life index, a candle chart of the
// decades or of one decade's years, the chosen period and the text sections.
import { useState, type KeyboardEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { useCurrentLanguage } from '../i18n/useCurrentLanguage';
import { SafeRichText } from './SafeRichText';
import { CHART_HEIGHT, candleChartGeometry, candleColours, parseKlineReport, type Candle, type DecadeCandle, type YearCandle } from './klineReport';
import { dateTimeFormat } from './intlFormats';

export interface ChartCandle extends Candle {
  label: string;
  subLabel: string;
}

export function KlineCandleChart(props: { candles: readonly ChartCandle[]; riseColor: string; fallColor: string; selectedIndex: number; onSelect: (index: number) => void }) {
  const geometry = candleChartGeometry(props.candles);
  const slot = geometry.slot;
  return (
    <div className="kline-chart-scroll">
      <svg
        className="kline-chart"
        role="group"
        aria-label="K-line chart"
        width={geometry.width}
        height={CHART_HEIGHT}
        viewBox={`0 0 ${geometry.width} ${CHART_HEIGHT}`}
      >
        <title>K-line chart</title>
        {geometry.grid.map((line) => (
          <g key={line.label + line.y} className="kline-grid">
            <line x1={geometry.left} x2={geometry.right} y1={line.y} y2={line.y} stroke="currentColor" strokeOpacity={0.15} />
            <text x={38} y={line.y + 4} textAnchor="end" fontSize={10}>
              {line.label}
            </text>
          </g>
        ))}
        {props.candles.map((candle, i) => {
          const shape = geometry.candles[i];
          if (!shape) return null;
          const selected = i === props.selectedIndex;
          const colour = shape.rising ? props.riseColor : props.fallColor;
          const select = () => props.onSelect(i);
          const onKey = (event: KeyboardEvent<SVGGElement>) => {
            if (event.key === 'Enter' || event.key === ' ') {
              event.preventDefault();
              select();
            }
          };
          return (
            <g
              key={`${candle.label}-${i}`}
              className="kline-candle"
              role="button"
              tabIndex={0}
              aria-label={`${candle.label} · ${candle.subLabel}`}
              aria-pressed={selected}
              data-selected={selected ? 'true' : undefined}
              onClick={select}
              onKeyDown={onKey}
            >
              <title>{`${candle.label}: O ${candle.open}, H ${candle.high}, L ${candle.low}, C ${candle.close}`}</title>
              {/* The whole slot answers a click, not only the thin candle. */}
              <rect x={shape.centre - slot / 2} y={0} width={slot} height={CHART_HEIGHT} fill="transparent" />
              {selected ? <rect x={shape.centre - slot / 2 + 4} y={12} width={Math.max(0, slot - 8)} height={222} fill={colour} opacity={0.1} /> : null}
              <line x1={shape.centre} x2={shape.centre} y1={shape.wickTop} y2={shape.wickBottom} stroke={colour} strokeWidth={1.6} />
              <rect
                x={shape.centre - 9}
                y={shape.bodyTop}
                width={18}
                height={shape.bodyHeight}
                fill={shape.rising ? colour : 'transparent'}
                stroke={colour}
                strokeWidth={selected ? 2.4 : 1.6}
              />
              <rect x={shape.centre - 8} y={260 - shape.rangeHeight} width={16} height={shape.rangeHeight} fill={colour} opacity={selected ? 0.75 : 0.3} />
              <text x={shape.centre} y={280} textAnchor="middle" fontSize={12}>
                {candle.label}
              </text>
              <text x={shape.centre} y={295} textAnchor="middle" fontSize={10}>
                {candle.subLabel}
              </text>
            </g>
          );
        })}
      </svg>
    </div>
  );
}

const ELEMENTS: Readonly<Record<string, string>> = {
  甲: 'wood', 乙: 'wood', 寅: 'wood', 卯: 'wood',
  丙: 'fire', 丁: 'fire', 巳: 'fire', 午: 'fire',
  戊: 'earth', 己: 'earth', 辰: 'earth', 戌: 'earth', 丑: 'earth', 未: 'earth',
  庚: 'metal', 辛: 'metal', 申: 'metal', 酉: 'metal',
  壬: 'water', 癸: 'water', 亥: 'water', 子: 'water',
};

function formatGenerated(text: string, language: string): string | null {
  if (!text) return null;
  const ms = Date.parse(text);
  if (Number.isNaN(ms)) return null;
  try {
    return dateTimeFormat(language, { dateStyle: 'medium', timeStyle: 'short' }).format(new Date(ms));
  } catch {
    return null;
  }
}

function PeriodCard({ period, rise, fall, mode }: { period: DecadeCandle | YearCandle; rise: string; fall: string; mode: 'dayun' | 'liunian' }) {
  const { t } = useTranslation();
  const up = period.close >= period.open;
  const years = 'year' in period ? String(period.year) : `${period.startYear}—${period.endYear}`;
  return (
    <section className="kline-selected">
      <div className="kline-selected-pillar">
        {[...period.ganZhi].map((char, i) => (
          <span key={`${char}-${i}`} data-element={ELEMENTS[char]}>
            {char}
          </span>
        ))}
      </div>
      <span>{years}</span>
      <span style={{ color: up ? rise : fall }}>{up ? '↗' : '↘'}</span>
      <dl className="kline-ohlc">
        {(['open', 'high', 'low', 'close'] as const).map((key) => (
          <div key={key}>
            <dt>{t(`kline:ohlc.${key}`)}</dt>
            <dd>{period[key]}</dd>
          </div>
        ))}
      </dl>
      {period.summary ? <p>{period.summary}</p> : null}
      {mode === 'liunian' && 'xiaoYun' in period && period.xiaoYun ? (
        <p className="kline-xiaoyun">
          {t('kline:yearLabel', { year: period.year })} · {period.xiaoYun}
        </p>
      ) : null}
    </section>
  );
}

export function KlineReportDocument({ content }: { content: unknown }) {
  const { t } = useTranslation();
  const language = useCurrentLanguage();
  const [state, setState] = useState({ content, mode: 'dayun' as 'dayun' | 'liunian', decade: 0, year: 0 });
  // A new content starts again at the decades.
  const view = state.content === content ? state : { content, mode: 'dayun' as const, decade: 0, year: 0 };
  if (view !== state) setState(view);
  const model = parseKlineReport(content);
  const attrs = { className: 'ziwei-report-document kline-report-document', 'data-report-type': 'kline' };
  if (!model) {
    return (
      <article {...attrs}>
        {typeof content === 'string' && content.trim() ? <SafeRichText content={content} /> : <p className="tool-error">{t('lingji.kline.reportLoadFailed')}</p>}
      </article>
    );
  }
  const { rise, fall } = candleColours(language);
  const decades = model.dayunList;
  const decade = decades[Math.min(view.decade, decades.length - 1)] ?? decades[0]!;
  const years = decade.liunianList;
  const year = years[Math.min(view.year, Math.max(0, years.length - 1))];
  const mode = view.mode === 'liunian' && years.length > 0 ? 'liunian' : 'dayun';
  const candles: ChartCandle[] =
    mode === 'dayun'
      ? decades.map((d) => ({ ...d, label: d.ganZhi, subLabel: t('kline:ageRange', { start: d.startAge, end: d.endAge }) }))
      : years.map((y) => ({ ...y, label: y.ganZhi, subLabel: String(y.year) }));
  const index = model.lifeIndex;
  const arrow = index.changeDirection === 'flat' ? '—' : index.changeDirection === 'up' ? '↗' : '↘';
  const generated = formatGenerated(model.generatedAt, language);
  const insights = model.keyInsights;
  const phases = Object.entries(model.lifePhaseSummary ?? {});
  const periods = [
    ['📈', 'kline:peakPeriod', model.peakPeriod],
    ['📉', 'kline:troughPeriod', model.troughPeriod],
  ] as const;
  return (
    <article {...attrs} data-mode={mode}>
      <section className="kline-index">
        <small>{index.code}</small>
        <h3>{t('kline:lifeIndex')}</h3>
        {model.overallSummary ? <p>{model.overallSummary}</p> : null}
        <strong className="kline-index-value" style={{ color: index.changeDirection === 'down' ? fall : rise }}>
          {`${index.value.toFixed(1)} ${arrow} ${index.change.toFixed(1)}%`}
        </strong>
      </section>
      <section className="kline-chart-card">
        <small>{t('lingji.kline.analysisEyebrow')}</small>
        <h3>{t(mode === 'dayun' ? 'kline:dayunChart' : 'kline:liunianDetail')}</h3>
        <div className="kline-switch" role="group" aria-label={t('lingji.kline.chartHint')}>
          <button type="button" aria-pressed={mode === 'dayun'} onClick={() => setState({ ...view, mode: 'dayun' })}>
            {t('kline:dayunChart')}
          </button>
          <button type="button" aria-pressed={mode === 'liunian'} disabled={years.length === 0} onClick={() => setState({ ...view, mode: 'liunian' })}>
            {t('kline:liunianDetail')}
          </button>
        </div>
        {mode === 'liunian' ? (
          <label className="kline-decade-select">
            <span>{t('kline:dayunChart')}</span>
            <select name="kline-decade" value={Math.min(view.decade, decades.length - 1)} onChange={(event) => setState({ ...view, decade: Number(event.target.value), year: 0 })}>
              {decades.map((d, i) => (
                <option key={`${d.ganZhi}-${d.startYear}`} value={i}>
                  {d.ganZhi} · {d.startYear}—{d.endYear}
                </option>
              ))}
            </select>
          </label>
        ) : null}
        <KlineCandleChart
          candles={candles}
          riseColor={rise}
          fallColor={fall}
          selectedIndex={mode === 'dayun' ? Math.min(view.decade, decades.length - 1) : Math.min(view.year, Math.max(0, years.length - 1))}
          onSelect={(i) => setState(mode === 'dayun' ? { ...view, decade: i } : { ...view, year: i })}
        />
        <p className="kline-hint">{t('lingji.kline.chartHint')}</p>
      </section>
      {mode === 'dayun' ? <PeriodCard period={decade} rise={rise} fall={fall} mode="dayun" /> : year ? <PeriodCard period={year} rise={rise} fall={fall} mode="liunian" /> : null}
      {model.peakPeriod || model.troughPeriod ? (
        <section className="kline-periods">
          {periods.map(([icon, key, period]) =>
            period ? (
              <div key={key} className="kline-period">
                <small>
                  {icon} {t(key)}
                </small>
                <h4>{period.dayun}</h4>
                <strong>{period.score}</strong>
                <span>{period.period}</span>
                {period.description ? <p>{period.description}</p> : null}
              </div>
            ) : null,
          )}
        </section>
      ) : null}
      {phases.length > 0 ? (
        <section className="kline-phases">
          <h3>{t('lingji.kline.phaseSummary')}</h3>
          {phases.map(([name, phase]) => (
            <div key={name}>
              <strong>{name}</strong>
              <span>{phase.score}</span>
              <span>{phase.period}</span>
              {phase.description ? <p>{phase.description}</p> : null}
            </div>
          ))}
        </section>
      ) : null}
      {insights && (insights.strengths.length || insights.challenges.length || insights.advice.length) ? (
        <section className="kline-insights">
          <h3>{t('kline:keyInsights')}</h3>
          {(
            [
              ['💪', 'strengths'],
              ['⚡', 'challenges'],
              ['💡', 'advice'],
            ] as const
          ).map(([icon, list]) =>
            insights[list].length ? (
              <div key={list}>
                <h4>
                  {icon} {t(`kline:${list}`)}
                </h4>
                <ul>
                  {insights[list].map((entry, i) => (
                    <li key={i}>{entry}</li>
                  ))}
                </ul>
              </div>
            ) : null,
          )}
        </section>
      ) : null}
      {generated ? <p className="kline-generated">{t('kline:generatedTime', { time: generated })}</p> : null}
      <p className="kline-disclaimer">{t('kline:disclaimer')}</p>
    </article>
  );
}
