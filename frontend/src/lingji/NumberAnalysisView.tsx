// The lucky-number report's structured part: the comparison of the numbers
// and one score card per number with its radar, bars and insight lists.
import { useTranslation } from 'react-i18next';
import { Icon } from '../shared/Icon';
import {
  DIMENSIONS,
  ELEMENT_COLOURS,
  ELEMENTS,
  RADAR,
  radarLabel,
  radarPoint,
  radarPolygon,
  type AnalysedNumber,
  type NumberAnalysis,
} from './haomaModel';

export function ScoreRing({ score }: { score: number }) {
  return (
    <div className="tool-score-ring" style={{ ['--score-angle' as string]: `${score * 3.6}deg` }}>
      <strong>{score}</strong>
      <small>/ 100</small>
    </div>
  );
}

const points = (list: readonly { x: number; y: number }[]) => list.map((p) => `${p.x.toFixed(2)},${p.y.toFixed(2)}`).join(' ');

export function NumberRadar({ number }: { number: AnalysedNumber }) {
  const { t } = useTranslation();
  const rings = [0.25, 0.5, 0.75, 1];
  return (
    <svg className="number-radar" role="img" aria-label={t('haoma:sevenDimensions')} viewBox={`0 0 ${RADAR.size} ${RADAR.size}`}>
      {rings.map((ring) => (
        <polygon key={ring} className="number-radar-ring" points={points(DIMENSIONS.map((_, i) => radarPoint(i, ring)))} />
      ))}
      {DIMENSIONS.map((dimension, i) => {
        const end = radarPoint(i, 1);
        return <line key={dimension.key} className="number-radar-axis" x1={RADAR.centre} y1={RADAR.centre} x2={end.x} y2={end.y} />;
      })}
      <polygon className="number-radar-value" points={points(radarPolygon(number.dimensions))} />
      {DIMENSIONS.map((dimension, i) => {
        const label = radarLabel(i);
        return (
          <text key={dimension.key} x={label.x} y={label.y} textAnchor={label.anchor} className="number-radar-label">
            {t(`lingji.number.dimension.${dimension.key}`)}
          </text>
        );
      })}
    </svg>
  );
}

function Insights({ title, items, tone }: { title: string; items: string[]; tone: string }) {
  if (items.length === 0) return null;
  return (
    <section className="number-insight" data-tone={tone}>
      <h4>{title}</h4>
      <ul>
        {items.map((item, i) => (
          <li key={i}>{item}</li>
        ))}
      </ul>
    </section>
  );
}

function NumberCard({ number }: { number: AnalysedNumber }) {
  const { t } = useTranslation();
  const values = ELEMENTS.filter((element) => number.distribution[element] != null);
  const largest = Math.max(1, ...values.map((element) => number.distribution[element] ?? 0));
  return (
    <article className="number-card" data-number={number.phoneNumber}>
      <header>
        <ScoreRing score={number.totalScore} />
        <div>
          <small>{t('haoma:phoneNumber')}</small>
          <h3>{number.phoneNumber}</h3>
          {number.overallRating ? <p>{number.overallRating}</p> : null}
        </div>
      </header>
      <NumberRadar number={number} />
      <ul className="number-dimensions">
        {number.dimensions.map((dimension) => (
          <li key={dimension.key} data-dimension={dimension.key}>
            <span>{t(`lingji.number.dimension.${dimension.key}`)}</span>
            <strong>{dimension.score}</strong>
            <span className="tool-bar">
              <i style={{ width: `${dimension.score}%` }} />
            </span>
            {dimension.summary ? <p>{dimension.summary}</p> : null}
          </li>
        ))}
      </ul>
      {values.length > 0 ? (
        <section className="number-elements">
          <h4>{t('haoma:wuxingDistribution')}</h4>
          {number.dominantElement ? <p>{t('lingji.number.dominant', { element: number.dominantElement })}</p> : null}
          {values.map((element) => (
            <div key={element} className="number-element" data-element={element}>
              <span>{t(`lingji.number.element.${element}`)}</span>
              <span className="tool-bar">
                <i style={{ width: `${((number.distribution[element] ?? 0) / largest) * 100}%`, background: ELEMENT_COLOURS[element] }} />
              </span>
              <strong>{number.distribution[element]}</strong>
            </div>
          ))}
        </section>
      ) : null}
      {number.fortune.length > 0 ? (
        <section className="number-fortune">
          <h4>{t('haoma:fortuneAnalysis')}</h4>
          {number.fortune.map((item) => (
            <div key={item.key} data-fortune={item.key}>
              <span>{t(`lingji.number.fortune.${item.key}`)}</span>
              <strong>{item.score}</strong>
            </div>
          ))}
        </section>
      ) : null}
      <Insights title={t('haoma:positiveEffects')} items={number.positiveEffects} tone="positive" />
      <Insights title={t('haoma:negativeEffects')} items={number.negativeEffects} tone="warning" />
      <Insights title={t('haoma:advantages')} items={number.advantages} tone="positive" />
      <Insights title={t('lingji.number.risks')} items={number.disadvantages} tone="warning" />
      <Insights title={t('haoma:suggestions')} items={number.suggestions} tone="advice" />
      <Insights title={t('lingji.number.suitable')} items={number.suitableScenarios} tone="neutral" />
      <Insights title={t('lingji.number.unsuitable')} items={number.unsuitableScenarios} tone="warning" />
    </article>
  );
}

export function NumberAnalysisView({ analysis }: { analysis: NumberAnalysis }) {
  const { t } = useTranslation();
  if (analysis.numbers.length === 0) return null;
  const comparison = analysis.comparison;
  return (
    <div className="number-analysis">
      {comparison && comparison.rankings.length > 1 ? (
        <section className="number-comparison">
          <small>{t('lingji.number.comparisonEyebrow')}</small>
          <h3>{t('lingji.number.comparison')}</h3>
          {analysis.hasBaziInfo ? (
            <span className="tool-badge">
              <Icon name="check" size={14} />
              {t('lingji.number.profileApplied')}
            </span>
          ) : null}
          <ol>
            {comparison.rankings.map((ranking) => (
              <li key={`${ranking.rank}-${ranking.phoneNumber}`}>
                <span>#{ranking.rank}</span>
                <strong>{ranking.phoneNumber}</strong>
                <span>{ranking.totalScore}</span>
              </li>
            ))}
          </ol>
          <footer>
            {comparison.bestForWealth ? <p>{t('lingji.number.bestWealth', { number: comparison.bestForWealth })}</p> : null}
            {comparison.bestForBusiness ? <p>{t('lingji.number.bestBusiness', { number: comparison.bestForBusiness })}</p> : null}
            {comparison.bestForPersonal ? <p>{t('lingji.number.bestPersonal', { number: comparison.bestForPersonal })}</p> : null}
          </footer>
        </section>
      ) : null}
      {analysis.numbers.map((number) => (
        <NumberCard key={number.phoneNumber} number={number} />
      ))}
    </div>
  );
}
