// A report as the service wrote it (sections, blocks, lists, scores or plain
// prose), drawn as a readable page. Two layouts: ziwei types get the hero and
// the score card, every other type the bazi blocks. Every text goes through
// SafeRichText; nothing here calls the host or keeps state.
import type { CSSProperties, ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import type { i18n as I18n, TFunction } from 'i18next';
import { SafeRichText } from '../shared/SafeRichText';
import { registerZiweiResources } from './ziweiResources';
import {
  baziLabelName,
  chartBarWidth,
  chartModel,
  compactJsonText,
  ELEMENT_COLORS,
  isBlankish,
  isEmptyValue,
  isIdentifierKey,
  isPlainObject,
  KEY_DATE_LISTS,
  MAX_NODE_DEPTH,
  metricBars,
  parseReportContent,
  PERIOD_KEYS,
  periodOverview,
  reportScore,
  safeColor,
  sameLabel,
  STEM_AND_BRANCH_NAMES,
  timelineEntries,
  ZIWEI_FIELD_LABELS,
  ZIWEI_SECTION_LABELS,
  ziweiScores,
  ziweiSectionKeys,
  CHART_ROW_LIMIT,
  type JsonRecord,
} from './reportDocumentModel';

export interface ReportDocumentProps {
  /** The report as the service sent it: any JSON value, or a text. */
  content: unknown;
  /** Decides the layout; written to `data-report-type`. */
  reportType: string;
}

type Family = 'ziwei' | 'bazi';

interface Labels {
  t: TFunction;
  /** Text under `common:report.` or undefined when no language holds it. */
  common: (name: string) => string | undefined;
  family: Family;
}

function resourceLookup(i18n: I18n, namespace: string, key: string): string | undefined {
  const languages = [i18n.resolvedLanguage, i18n.language, ...(i18n.languages ?? []), 'en'].filter((code): code is string => typeof code === 'string');
  for (const code of languages) {
    const text: unknown = i18n.getResource(code, namespace, key);
    if (typeof text === 'string') return text;
  }
  return undefined;
}

function useLabels(): Omit<Labels, 'family'> & { ziwei: (name: string) => string } {
  const { t, i18n } = useTranslation();
  // The ziwei report labels live in the ziwei namespace; it is added once, keeping texts already there.
  if (typeof i18n.addResourceBundle === 'function') registerZiweiResources(i18n);
  return {
    t,
    common: (name) => {
      const text = resourceLookup(i18n, 'common', `report.${name}`)?.trim();
      return text ? text : undefined;
    },
    // The ziwei namespace arrives with the ziwei workspace; our own words stand in until then.
    ziwei: (name) => resourceLookup(i18n, 'ziwei', `report.${name}`) ?? resourceLookup(i18n, 'desktop', `reportDocument.${name}`) ?? name,
  };
}

type LabelSet = ReturnType<typeof useLabels>;

function baziLabel(labels: LabelSet, key: string): string | null {
  const text = labels.common(baziLabelName(key));
  if (text) return text;
  return isIdentifierKey(key) ? null : key;
}

function ziweiLabel(labels: LabelSet, key: string): string {
  if (key === 'disclaimer') return labels.t('ziweiDesktop.disclaimer');
  const name = ZIWEI_SECTION_LABELS[key] ?? ZIWEI_FIELD_LABELS[key];
  return labels.ziwei(name ?? key);
}

function nodeHeading(labels: LabelSet, family: Family, label: string | null): string | null {
  if (label === null) return null;
  return family === 'ziwei' ? ziweiLabel(labels, label) : baziLabel(labels, label);
}

/** A scalar as its text; anything else as its JSON text. */
function plainText(value: unknown): string {
  if (typeof value === 'string') return value;
  if (typeof value === 'number' || typeof value === 'boolean') return String(value);
  return isEmptyValue(value) ? '' : compactJsonText(value);
}

function Rich({ text, className }: { text: string; className?: string }) {
  return <SafeRichText content={text} className={className} />;
}

interface NodeProps {
  value: unknown;
  family: Family;
  label: string | null;
  depth: number;
  labels: LabelSet;
}

/** One value of the report: a leaf, a list or a nested section. */
function ReportNode({ value, family, label, depth, labels }: NodeProps): ReactNode {
  if (isEmptyValue(value)) return null;
  const heading = nodeHeading(labels, family, label);
  if (depth > MAX_NODE_DEPTH) return <p className="ziwei-report-copy">{compactJsonText(value)}</p>;
  if (typeof value === 'string' || typeof value === 'number' || typeof value === 'boolean') {
    return (
      <div className="ziwei-report-leaf">
        {heading ? <h4>{heading}</h4> : null}
        {typeof value === 'string' ? <Rich text={value} /> : <p>{String(value)}</p>}
      </div>
    );
  }
  if (Array.isArray(value)) {
    const child = (element: unknown, index: number) => <ReportNode key={index} value={element} family={family} label={null} depth={depth + 1} labels={labels} />;
    if (label === 'advice' || label === 'highlights') {
      return (
        <section className={`ziwei-report-section ziwei-report-list ${label}`}>
          {heading ? <h3>{heading}</h3> : null}
          <ol>
            {value.map((element, index) => (
              <li key={index}>{typeof element === 'string' || typeof element === 'number' ? <Rich text={String(element)} /> : child(element, index)}</li>
            ))}
          </ol>
        </section>
      );
    }
    if (label === 'geju') {
      return (
        <section className="ziwei-report-section ziwei-report-patterns">
          {heading ? <h3>{heading}</h3> : null}
          {value.map((element, index) =>
            isPlainObject(element) ? (
              <article key={index} className="ziwei-report-pattern">
                <strong>{plainText(element.name)}</strong>
                {!isBlankish(element.level) ? (
                  <span className="ziwei-report-level" data-level={plainText(element.level)}>
                    {plainText(element.level)}
                  </span>
                ) : null}
                {!isBlankish(element.desc) ? <Rich text={plainText(element.desc)} /> : null}
              </article>
            ) : (
              child(element, index)
            ),
          )}
        </section>
      );
    }
    return (
      <section className="ziwei-report-section">
        {heading ? <h3>{heading}</h3> : null}
        <div className="ziwei-report-array">{value.map(child)}</div>
      </section>
    );
  }
  if (isPlainObject(value)) {
    return (
      <section className={`ziwei-report-section depth-${Math.min(depth, 3)}`}>
        {heading ? <h3>{heading}</h3> : null}
        <div className="ziwei-report-section-body">
          {Object.entries(value)
            .filter(([, entry]) => !isEmptyValue(entry))
            .map(([key, entry]) => (
              <ReportNode key={key} value={entry} family={family} label={key} depth={depth + 1} labels={labels} />
            ))}
        </div>
      </section>
    );
  }
  return null;
}

function barStyle(width: number, color: string): CSSProperties {
  return { '--report-fill': `${width}%`, '--report-color': color } as CSSProperties;
}

function MetricBars({ metrics, labels }: { metrics: JsonRecord; labels: LabelSet }) {
  const bars = metricBars(metrics);
  if (bars.length === 0) return null;
  const label = (key: string) => {
    const element = ELEMENT_COLORS[key];
    if (element) return labels.common(key) ?? element.name;
    return STEM_AND_BRANCH_NAMES[key] ?? baziLabel(labels, key) ?? key;
  };
  return (
    <div className="bazi-report-metrics">
      {bars.map((bar) => (
        <div key={bar.key} className="bazi-report-metric" data-metric={bar.key}>
          <div className="bazi-report-metric-head">
            <strong>{label(bar.key)}</strong>
            <span className="bazi-report-metric-score">{`${bar.score}/100 `}</span>
            {bar.status ? <em>{bar.status}</em> : null}
          </div>
          <div className="bazi-report-bar" style={barStyle(bar.score, bar.color)}>
            <i />
          </div>
          {bar.explanation ? <Rich text={bar.explanation} /> : null}
        </div>
      ))}
    </div>
  );
}

function ReportChart({ chart }: { chart: unknown }) {
  const model = chartModel(chart);
  if (!model) return null;
  const rows = model.labels.slice(0, CHART_ROW_LIMIT);
  return (
    <div className="bazi-report-chart">
      {model.title !== null ? <strong>{model.title}</strong> : null}
      {model.values.length > 0 ? (
        <div className="bazi-report-chart-bars">
          {rows.map((label, index) => {
            const value = model.values[index] ?? Number.NaN;
            return (
              <div key={index} className="bazi-report-chart-row">
                <span>{label}</span>
                <div className="bazi-report-bar" style={barStyle(chartBarWidth(value, model.scale), safeColor(model.colors[index]))}>
                  <i />
                </div>
                <span className="bazi-report-chart-value">{Number.isFinite(value) ? String(value) : '0'}</span>
              </div>
            );
          })}
        </div>
      ) : null}
      {model.series.map((series, index) => (
        <div key={index} className="bazi-report-series">
          <div className="bazi-report-series-head">
            <i className="bazi-report-series-mark" style={barStyle(100, safeColor(series.color))} />
            <span>{series.label}</span>
          </div>
          <dl>
            {series.values.slice(0, CHART_ROW_LIMIT).map((value, position) => (
              <div key={position}>
                <dt>{model.labels[position] ?? ''}</dt>
                <dd>{Number.isFinite(value) ? String(value) : '0'}</dd>
              </div>
            ))}
          </dl>
        </div>
      ))}
    </div>
  );
}

function Timeline({ list }: { list: unknown[] }) {
  const entries = timelineEntries(list);
  if (entries.length === 0) return null;
  return (
    <div className="bazi-report-timeline">
      {entries.map((entry, index) => (
        <article key={index} className="bazi-report-timeline-item">
          <i className="bazi-report-timeline-marker" aria-hidden="true" />
          <strong>{entry.period}</strong>
          {entry.stemBranch ? <span>{entry.stemBranch}</span> : null}
          {entry.significance ? <strong className="bazi-report-significance">{entry.significance}</strong> : null}
          {entry.description ? <Rich text={entry.description} /> : null}
        </article>
      ))}
    </div>
  );
}

function PeriodOverview({ value, labels }: { value: JsonRecord; labels: LabelSet }) {
  const cards = periodOverview(value);
  if (cards.length === 0) return null;
  return (
    <div className="bazi-report-overview">
      {cards.map((card, index) => (
        <article key={card.key} className={index === 0 ? 'bazi-report-period current' : 'bazi-report-period'}>
          <strong>{card.period ?? baziLabel(labels, card.key) ?? card.key}</strong>
          {card.stemBranch ? <span className="bazi-report-stem-branch">{card.stemBranch}</span> : null}
          {card.favorability !== null ? <span className="bazi-report-favorability">{card.favorability}</span> : null}
          {card.summary ? <Rich text={card.summary} /> : null}
        </article>
      ))}
    </div>
  );
}

const fieldsOf = (value: JsonRecord): [string, unknown][] =>
  Object.entries(value).filter(([key, entry]) => key !== 'title' && key !== 'type' && !isEmptyValue(entry));

function fieldNodes(fields: [string, unknown][], labels: LabelSet) {
  return fields.map(([key, entry]) => <ReportNode key={key} value={entry} family="bazi" label={key} depth={1} labels={labels} />);
}

function BaziBlock({ name, value, labels }: { name: string; value: unknown; labels: LabelSet }): ReactNode {
  const { t } = labels;
  if (!isPlainObject(value)) return <ReportNode value={value} family="bazi" label={name} depth={0} labels={labels} />;
  const type = typeof value.type === 'string' ? value.type : name;
  const title = typeof value.title === 'string' ? value.title.trim() : '';
  const heading =
    title && !sameLabel(title, type) && !sameLabel(title, name) ? title : (baziLabel(labels, type) ?? baziLabel(labels, name) ?? labels.common('default_title') ?? t('common:report.default_title'));
  const fields = fieldsOf(value);
  const h3 = <h3>{heading}</h3>;

  if ((type === 'markDown' || type === 'markdown') && typeof value.description === 'string') {
    return (
      <section className="ziwei-report-section bazi-report-markdown">
        {h3}
        <Rich text={value.description} />
      </section>
    );
  }
  if (type === 'basic' || type === 'userInfo') {
    const message = typeof value.coreMessage === 'string' ? value.coreMessage : typeof value.dscription === 'string' ? value.dscription : '';
    const facts = (['solarDate', 'gender', 'currentDayun', 'currentYear', 'currentMonth'] as const).filter(
      (field) => typeof value[field] === 'string' || typeof value[field] === 'number',
    );
    return (
      <section className="ziwei-report-hero bazi-report-hero">
        <header>
          <span className="ziwei-report-mark" aria-hidden="true">
            命
          </span>
          <small>{t('baziReports.eyebrow')}</small>
          {h3}
        </header>
        {message ? <Rich text={message} /> : null}
        {facts.length > 0 ? (
          <dl>
            {facts.map((field) => (
              <div key={field}>
                <dt>{t(`baziReports.field.${field}`, { defaultValue: field })}</dt>
                <dd>{plainText(value[field])}</dd>
              </div>
            ))}
          </dl>
        ) : null}
      </section>
    );
  }
  const metricSource = isPlainObject(value.fiveElements) ? value.fiveElements : isPlainObject(value.dayunElements) ? value.dayunElements : null;
  if ((type === 'elementScores' || type === 'elementInfluence' || type === 'fiveElements') && metricSource) {
    const strength = value.dayMasterStrength === undefined ? null : reportScore(value.dayMasterStrength);
    return (
      <section className="ziwei-report-section bazi-report-section">
        {h3}
        {strength !== null ? (
          <div className="bazi-report-strength">
            <span>{t('baziReports.dayMasterStrength')}</span>
            <strong>{`${strength}/100`}</strong>
          </div>
        ) : null}
        <MetricBars metrics={metricSource} labels={labels} />
        <ReportChart chart={value.chart} />
      </section>
    );
  }
  if (type === 'godsAnalysis') {
    const gods = fields.filter(
      (entry): entry is [string, JsonRecord] => isPlainObject(entry[1]) && ![entry[1].name, entry[1].explanation, entry[1].score].every(isBlankish),
    );
    return (
      <section className="ziwei-report-section bazi-report-section">
        {h3}
        <div className="bazi-report-gods">
          {gods.map(([key, god]) => {
            const score = god.score === undefined ? null : reportScore(god.score);
            return (
              <article key={key} className="bazi-report-god">
                <strong>{typeof god.name === 'string' ? god.name : key}</strong>
                {typeof god.element === 'string' ? <span className="bazi-report-god-element">{god.element}</span> : null}
                {score !== null ? <span className="bazi-report-god-score">{score}</span> : null}
                {typeof god.explanation === 'string' && god.explanation ? <Rich text={god.explanation} /> : null}
              </article>
            );
          })}
        </div>
      </section>
    );
  }
  if ((type === 'formatAnalysis' || type === 'geJu') && Array.isArray(value.possibleFormats)) {
    return (
      <section className="ziwei-report-section bazi-report-section">
        {h3}
        <div className="bazi-report-formats">
          {value.possibleFormats.filter(isPlainObject).map((format, index) => {
            const probability = format.probability === undefined ? 0 : (reportScore(format.probability) ?? 0);
            return (
              <article key={index} className="bazi-report-format">
                <strong>{plainText(format.name)}</strong>
                <span className="bazi-report-probability">{`${probability}%`}</span>
                <div className="bazi-report-bar" style={barStyle(probability, ELEMENT_COLORS.fire?.color ?? '#d65742')}>
                  <i />
                </div>
                {typeof format.explanation === 'string' ? <Rich text={format.explanation} /> : null}
              </article>
            );
          })}
        </div>
        <ReportChart chart={value.chart} />
      </section>
    );
  }
  if (type === 'branchesPreference' || type === 'stemsPreference') {
    return (
      <section className="ziwei-report-section bazi-report-section">
        {h3}
        <MetricBars metrics={value} labels={labels} />
      </section>
    );
  }
  const hasPeriods = PERIOD_KEYS.some((key) => isPlainObject(value[key])) || KEY_DATE_LISTS.some((key) => Array.isArray(value[key])) || isPlainObject(value.chart);
  if (hasPeriods) {
    const timeline = KEY_DATE_LISTS.map((key) => value[key]).find((list): list is unknown[] => Array.isArray(list));
    const skipped = new Set<string>(['chart', ...PERIOD_KEYS, ...KEY_DATE_LISTS]);
    return (
      <section className="ziwei-report-section bazi-report-section">
        {h3}
        <PeriodOverview value={value} labels={labels} />
        <ReportChart chart={value.chart} />
        {timeline ? <Timeline list={timeline} /> : null}
        {fieldNodes(
          fields.filter(([key]) => !skipped.has(key)),
          labels,
        )}
      </section>
    );
  }
  return (
    <section className="ziwei-report-section bazi-report-section">
      {h3}
      <div className="ziwei-report-section-body">{fieldNodes(fields, labels)}</div>
    </section>
  );
}

function Disclaimer({ text }: { text: string }) {
  const { t } = useTranslation();
  return (
    <section className="ziwei-report-disclaimer">
      <h4>{t('ziweiDesktop.disclaimer')}</h4>
      <p>{text}</p>
    </section>
  );
}

function BaziLayout({ content, labels }: { content: JsonRecord; labels: LabelSet }) {
  const { t } = labels;
  const skipped = new Set(['disclaimer', 'meta', 'type']);
  const disclaimer = content.disclaimer;
  const text =
    typeof disclaimer === 'string'
      ? disclaimer
      : isPlainObject(disclaimer) && typeof disclaimer.description === 'string'
        ? disclaimer.description
        : t('ziweiDesktop.disclaimerDefault');
  return (
    <>
      {Object.entries(content)
        .filter(([key, value]) => !skipped.has(key) && !isEmptyValue(value))
        .map(([key, value]) => (
          <BaziBlock key={key} name={key} value={value} labels={labels} />
        ))}
      <Disclaimer text={text} />
    </>
  );
}

function ZiweiLayout({ content, labels }: { content: JsonRecord; labels: LabelSet }) {
  const { t } = labels;
  const basic = isPlainObject(content.basic) ? content.basic : null;
  const scores = isPlainObject(content.scores) ? ziweiScores(content.scores) : null;
  const showScores = scores !== null && (scores.overall !== null || scores.dimensions.length > 0);
  const disclaimer = content.disclaimer;
  const disclaimerText =
    typeof disclaimer === 'string' && disclaimer !== ''
      ? disclaimer
      : typeof disclaimer === 'number' && disclaimer !== 0 && Number.isFinite(disclaimer)
        ? String(disclaimer)
        : isPlainObject(disclaimer) && typeof disclaimer.description === 'string' && disclaimer.description !== ''
          ? disclaimer.description
          : t('ziweiDesktop.disclaimerDefault');
  return (
    <>
      {basic ? (
        <section className="ziwei-report-hero">
          <header>
            <span className="ziwei-report-mark" aria-hidden="true">
              命
            </span>
            <small>{labels.ziwei('brandLine')}</small>
            <h3>{labels.ziwei('secBasic')}</h3>
          </header>
          {!isBlankish(basic.summary) ? <Rich text={plainText(basic.summary)} /> : null}
          <dl>
            {(
              [
                ['wuxingJu', 'lblWuxingJu'],
                ['mingGong', 'lblMingGong'],
                ['shenGong', 'lblShenGong'],
              ] as const
            )
              .filter(([field]) => !isEmptyValue(basic[field]))
              .map(([field, name]) => (
                <div key={field}>
                  <dt>{labels.ziwei(name)}</dt>
                  <dd>{plainText(basic[field])}</dd>
                </div>
              ))}
          </dl>
        </section>
      ) : null}
      {showScores && scores ? (
        <section className="ziwei-report-score-card">
          <header>
            <small>{labels.ziwei('secScores')}</small>
            <span>{labels.ziwei('overallOf100')}</span>
            {scores.overall !== null ? (
              <span className="ziwei-report-overall">
                <b>{scores.overall}</b>
                {labels.ziwei('scoreUnit')}
              </span>
            ) : null}
          </header>
          <div className="ziwei-report-score-bars">
            {scores.dimensions.map(({ key, score }) => {
              const name = labels.ziwei(ZIWEI_FIELD_LABELS[key] ?? key);
              return (
                <div key={key} className="ziwei-report-score-row" data-dimension={key}>
                  <span>{name}</span>
                  <b>{score}</b>
                  <div className="bazi-report-bar" role="progressbar" aria-label={name} aria-valuemin={0} aria-valuemax={100} aria-valuenow={score} style={barStyle(score, '#b84936')}>
                    <i />
                  </div>
                </div>
              );
            })}
          </div>
        </section>
      ) : null}
      {ziweiSectionKeys(content).map((key) => (
        <ReportNode key={key} value={content[key]} family="ziwei" label={key} depth={0} labels={labels} />
      ))}
      <Disclaimer text={disclaimerText} />
    </>
  );
}

export function ReportDocument({ content, reportType }: ReportDocumentProps) {
  const labels = useLabels();
  const parsed = parseReportContent(content);
  if (isEmptyValue(parsed)) return <p className="ziwei-report-empty">{labels.t('ziweiDesktop.reportNoContent')}</p>;
  const type = typeof reportType === 'string' ? reportType : '';
  let body: ReactNode;
  if (!isPlainObject(parsed)) body = <ReportNode value={parsed} family="ziwei" label={null} depth={0} labels={labels} />;
  else if (!type.startsWith('ziwei_')) body = <BaziLayout content={parsed} labels={labels} />;
  else body = <ZiweiLayout content={parsed} labels={labels} />;
  return (
    <div className="ziwei-report-document" data-report-type={type}>
      {body}
    </div>
  );
}

export default ReportDocument;
