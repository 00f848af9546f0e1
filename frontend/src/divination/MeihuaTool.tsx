// The meihua tool: a hexagram from the time, two numbers or two chosen
// trigrams, its five derived hexagrams and the body-use reading.
import { useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { deleteMeihuaRecord, generateMeihuaReport, getMeihuaRecord, listMeihuaRecords, saveMeihuaRecord } from '../host/commands';
import { useCurrentLanguage } from '../i18n/useCurrentLanguage';
import { castingTimeFacts } from './casting/castingTime';
import { meihuaCast, meihuaSaveInput, pairRelation, restoreMeihua, type BodyUseRelation, type MeihuaForm, type MeihuaMethod, type MeihuaResult } from './casting/meihua';
import { useHexagramBook, type HexagramView, type TrigramView } from './hexagramBook';
import { TRIGRAM_KEYS, type TrigramElement, type TrigramKey } from './hexagramTable';
import { LineDrawing } from './LiuyaoTool';
import {
  CastingForm,
  Ceremony,
  Facts,
  formatCastTime,
  genericRecordTexts,
  localInputValue,
  parseLocalInput,
  useCastForm,
  useCastRecords,
  useReveal,
  type CastRecord,
  type RecordCommandSet,
  type ToolProps,
} from './workshop';

export interface MeihuaRecord extends CastRecord {
  number1: number | null;
  number2: number | null;
  useTimeForYao: boolean;
  upperGua: string | null;
  lowerGua: string | null;
  movingYao: number | null;
  result: string;
}

type CardKey = 'benGua' | 'huGua' | 'bianGua' | 'zongGua' | 'cuoGua';
const METHODS: readonly MeihuaMethod[] = [1, 2, 3];
const READING_KEY: Readonly<Record<BodyUseRelation, string>> = {
  bodyGeneratesUse: 'wosheng',
  useGeneratesBody: 'shengwo',
  bodyControlsUse: 'woke',
  useControlsBody: 'kewo',
  peer: 'bihe',
};

function numberValue(text: string): number | null {
  return /^\d{1,3}$/.test(text) && Number(text) >= 1 ? Number(text) : null;
}

function HexagramCard({ label, view, main, selected, onSelect, extra }: { label: string; view: HexagramView; main: boolean; selected: boolean; onSelect: () => void; extra?: string }) {
  const { t } = useTranslation();
  return (
    <button type="button" className={`meihua-card${selected ? ' selected' : ''}${main ? ' main' : ' reference'}`} aria-pressed={selected} data-binary={view.binary} onClick={onSelect}>
      <span className="meihua-card-label">
        {label} · {t(main ? 'workshop.meihua.main' : 'workshop.meihua.reference')}
      </span>
      <span className="meihua-card-symbol">{view.symbol}</span>
      <strong className="meihua-card-name">{view.name}</strong>
      <span className="meihua-card-lines">
        {[...view.binary].map((bit, i) => (
          <LineDrawing key={i} value={bit === '1' ? 1 : 0} />
        ))}
      </span>
      {extra ? <span className="meihua-card-extra">{extra}</span> : null}
    </button>
  );
}

function MeihuaResultView({ result, category, method, matter, time, language }: { result: MeihuaResult; category: string; method: MeihuaMethod; matter: string; time: Date; language: string }) {
  const { t } = useTranslation();
  const [selection, setSelection] = useState<{ of: MeihuaResult; card: CardKey }>({ of: result, card: 'benGua' });
  const card = selection.of === result ? selection.card : 'benGua';
  const element = (e: TrigramElement) => t(`common:report.${e.toLowerCase()}`, { defaultValue: e });
  const trigramText = (trigram: TrigramView) => `${trigram.symbol} ${trigram.name} (${element(trigram.element)})`;
  const cards: [CardKey, HexagramView, boolean][] = [
    ['benGua', result.base, true],
    ['huGua', result.mutual, true],
    ['bianGua', result.changed, true],
    ['zongGua', result.inverse, false],
    ['cuoGua', result.complement, false],
  ];
  const selected = cards.find(([key]) => key === card)![1];
  const roleOf = (position: 'upper' | 'lower') => t(position === result.bodyPosition ? 'meihua:result.texts.ti' : 'meihua:result.texts.yong');
  return (
    <div className="meihua-result" data-base={result.base.binary} data-moving={result.movingLine} data-relation={result.relation}>
      <Facts
        rows={[
          [t('workshop.facts.category'), t(`meihua:category.${category}`)],
          [t('workshop.facts.method'), t(`meihua:result.method.${method}`)],
          [t('workshop.facts.matter'), matter.trim()],
          [t('workshop.facts.time'), formatCastTime(time.toISOString(), language)],
        ]}
      />
      <div className="meihua-cards">
        {cards.map(([key, view, main]) => (
          <HexagramCard
            key={key}
            label={t(`meihua:result.texts.${key}`)}
            view={view}
            main={main}
            selected={card === key}
            onSelect={() => setSelection({ of: result, card: key })}
            extra={key === 'benGua' ? t('workshop.meihua.bodyUseSummary', { body: result.body.name, use: result.use.name }) : undefined}
          />
        ))}
      </div>
      <section className="meihua-relations">
        <p>
          {t('workshop.meihua.upper')}: {trigramText(result.upper)} · {roleOf('upper')}
        </p>
        <p>
          {t('workshop.meihua.lower')}: {trigramText(result.lower)} · {roleOf('lower')}
        </p>
        {([['huGua', result.mutual], ['bianGua', result.changed]] as const).map(([key, view]) => {
          const upper = view.binary.slice(0, 3);
          const lower = view.binary.slice(3);
          const bodyAt = result.bodyPosition === 'upper' ? upper : lower;
          const useAt = result.bodyPosition === 'upper' ? lower : upper;
          const elementOf = (binary: string): TrigramElement => TRIGRAM_ELEMENTS[binary] ?? 'Earth';
          return (
            <p key={key} className="meihua-relation-line" data-hexagram={key}>
              {t(`meihua:result.texts.${key}`)}: {t('meihua:result.texts.ti')}{' '}
              {t('workshop.meihua.versus', { a: element(result.body.element), relation: t(`workshop.meihua.relation.${pairRelation(result.body.element, elementOf(bodyAt))}`), b: element(elementOf(bodyAt)) })} ·{' '}
              {t('meihua:result.texts.yong')} {t('workshop.meihua.versus', { a: element(result.use.element), relation: t(`workshop.meihua.relation.${pairRelation(result.use.element, elementOf(useAt))}`), b: element(elementOf(useAt)) })}
            </p>
          );
        })}
        <p className="meihua-body-use">{t(`workshop.meihua.bodyUse.${result.relation}`)}</p>
      </section>
      <section className="meihua-reading">
        <p>
          {t('meihua:result.texts.ti')} {result.body.symbol} {result.body.name} · {t('meihua:result.texts.yong')} {result.use.symbol} {result.use.name} · {t('workshop.meihua.movingLine', { line: result.movingLine })}
        </p>
        <p className="meihua-relation-text">{t(`meihua:result.relation.${READING_KEY[result.relation]}`)}</p>
        <h4>
          {selected.symbol} {selected.name}
        </h4>
        <p>{selected.judgement || selected.image}</p>
        {card === 'benGua' ? <p className="meihua-moving-text">{result.base.lines[result.movingLine - 1]?.text || '—'}</p> : null}
      </section>
    </div>
  );
}

const COMMANDS: RecordCommandSet = {
  list: (lastId, locale) => listMeihuaRecords({ lastId, locale }),
  get: (recordId, locale) => getMeihuaRecord({ recordId, locale }),
  remove: (recordId, locale) => deleteMeihuaRecord({ recordId, locale }),
  save: (input, locale) => saveMeihuaRecord({ input, locale }),
  generate: (recordId, locale) => generateMeihuaReport({ recordId, locale }),
  tool: 'meihua',
};

const TEXTS = genericRecordTexts('workshop.tool.meihua.title');

const TRIGRAM_ELEMENTS: Readonly<Record<string, TrigramElement>> = {
  '111': 'Metal', '011': 'Metal', '101': 'Fire', '001': 'Wood', '110': 'Wood', '010': 'Water', '100': 'Earth', '000': 'Earth',
};

export default function MeihuaTool(props: ToolProps) {
  const { t } = useTranslation();
  const language = useCurrentLanguage();
  const book = useHexagramBook(language);
  const reveal = useReveal();
  const [numbers, setNumbers] = useState<[string, string]>(['', '']);
  const [useHour, setUseHour] = useState(false);
  const [upperGua, setUpperGua] = useState<TrigramKey>('qian');
  const [lowerGua, setLowerGua] = useState<TrigramKey>('kun');
  const [movingYao, setMovingYao] = useState(1);
  const [shown, setShown] = useState<{ form: MeihuaForm } | null>(null);
  const records = useCastRecords<MeihuaRecord>(props, language, COMMANDS, TEXTS);
  const { setRecord, setView, setError } = records;
  const form = useCastForm<MeihuaMethod>(1, setShown, setRecord);
  const { method, category, matter, timeText, setMethod, setCategory, setMatter, setTimeText, dropResult } = form;

  const result = useMemo(() => {
    if (!shown || !book) return null;
    try {
      return meihuaCast(shown.form, book);
    } catch {
      return null;
    }
  }, [shown, book]);

  const cast = () => {
    setError('');
    if (!category) return setError(t('meihua:basic.categoryEmpty'));
    if (!matter.trim()) return setError(t('workshop.validation.matter'));
    const time = parseLocalInput(timeText);
    if (!time || !castingTimeFacts(time)) return setError(t('workshop.validation.dateTime'));
    const values = numbers.map(numberValue);
    if (method === 2 && values.some((value) => value == null)) return setError(t('meihua:basic.numberEmptyTip'));
    const form: MeihuaForm = { categoryKey: category, matter, method, time, numbers: [values[0] ?? 0, values[1] ?? 0], useTimeForYao: method === 2 && useHour, upperGua, lowerGua, movingYao };
    setShown(null);
    setRecord(null);
    setView('chart');
    reveal.start('meihua', 700, () => {
      setShown({ form });
      props.onNotify(t('workshop.calculated'));
    });
  };

  const save = () => records.save(() => (shown && result && category ? meihuaSaveInput({ ...shown.form, categoryKey: category, matter }, result) : null));

  const restore = (full: MeihuaRecord) => {
    const restored = book ? restoreMeihua(full, book) : null;
    if (!restored) return null;
    const time = new Date(full.qikeTime);
    const m = ([1, 2, 3] as const).find((x) => x === full.method) ?? 1;
    const keyOf = (value: unknown, fallback: TrigramKey) => ((TRIGRAM_KEYS as readonly unknown[]).includes(value) ? (value as TrigramKey) : fallback);
    const form: MeihuaForm = {
      categoryKey: full.categoryKey ?? 'other',
      matter: full.matter,
      method: m,
      time,
      numbers: [Number(full.number1 ?? 0), Number(full.number2 ?? 0)],
      useTimeForYao: full.useTimeForYao === true,
      upperGua: keyOf(full.upperGua, 'qian'),
      lowerGua: keyOf(full.lowerGua, 'kun'),
      movingYao: typeof full.movingYao === 'number' ? full.movingYao : 1,
    };
    return () => {
      setCategory(form.categoryKey);
      setMatter(form.matter);
      setMethod(m);
      setTimeText(localInputValue(time));
      setNumbers(full.number1 != null && full.number2 != null ? [String(full.number1), String(full.number2)] : ['', '']);
      setUseHour(form.useTimeForYao);
      setUpperGua(form.upperGua);
      setLowerGua(form.lowerGua);
      setMovingYao(form.movingYao);
      setShown({ form });
    };
  };

  const trigramOptions = book ? TRIGRAM_KEYS.map((key) => book.trigram(key)) : [];

  return (
    <section className="casting-tool meihua-tool" data-tool="meihua">
      <CastingForm
        namespace="meihua"
        methods={METHODS}
        {...form.fields}
        castDisabled={reveal.running != null || !book}
        onCast={cast}
      >
        {method === 2 ? (
          <div className="meihua-numbers">
            {(['first', 'second'] as const).map((name, i) => (
              <label key={name} className="workshop-field">
                <span>{t(`workshop.meihua.${name}`)}</span>
                <input
                  name={`number-${name}`}
                  inputMode="numeric"
                  value={numbers[i]}
                  onChange={(event) => {
                    const next = [...numbers] as [string, string];
                    next[i] = event.target.value.replace(/\D/g, '').slice(0, 3);
                    setNumbers(next);
                    dropResult();
                  }}
                />
              </label>
            ))}
            <label className="workshop-toggle">
              <input type="checkbox" name="useTimeForYao" checked={useHour} onChange={(event) => { setUseHour(event.target.checked); dropResult(); }} />
              <span>{t('meihua:basic.useTimeForYao')}</span>
            </label>
          </div>
        ) : null}
        {method === 3 ? (
          <div className="meihua-manual">
            {([['upper', upperGua, setUpperGua], ['lower', lowerGua, setLowerGua]] as const).map(([name, value, set]) => (
              <label key={name} className="workshop-field">
                <span>{t(`workshop.meihua.${name}`)}</span>
                <select name={`${name}Gua`} value={value} onChange={(event) => { set(event.target.value as TrigramKey); dropResult(); }}>
                  {trigramOptions.map((trigram) => (
                    <option key={trigram.key} value={trigram.key}>
                      {trigram.symbol} {trigram.name}
                    </option>
                  ))}
                </select>
              </label>
            ))}
            <label className="workshop-field">
              <span>{t('workshop.liuyao.movingLines')}</span>
              <select name="movingYao" value={movingYao} onChange={(event) => { setMovingYao(Number(event.target.value)); dropResult(); }}>
                {[1, 2, 3, 4, 5, 6].map((line) => (
                  <option key={line} value={line}>
                    {t('workshop.meihua.lineOption', { line })}
                  </option>
                ))}
              </select>
            </label>
          </div>
        ) : null}
      </CastingForm>
      {records.panel({
        toolName: t('workshop.tool.meihua.title'),
        namespace: 'meihua',
        row: (r) => {
          const restored = book ? restoreMeihua(r, book) : null;
          return {
            symbol: restored?.base.symbol ?? '梅',
            title: restored?.base.name ?? r.result,
          };
        },
        restore,
        report: { symbol: '梅', reportType: 'meihua', eyebrowKey: 'workshop.cloud.reportEyebrowGeneric', titleKey: 'workshop.cloud.reportTitleGeneric' },
        ceremony: reveal.running ? <Ceremony variant={reveal.running} onSkip={reveal.skip} /> : null,
        result: shown && result ? (
          <MeihuaResultView result={result} category={shown.form.categoryKey} method={shown.form.method} matter={shown.form.matter} time={shown.form.time} language={language} />
        ) : null,
        onSave: save,
      })}
    </section>
  );
}
