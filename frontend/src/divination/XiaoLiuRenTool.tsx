// The xiao liu ren tool: three counts around the six palaces from the lunar
// time or a heart number; the third palace is the answer.
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { deleteXiaoLiuRenRecord, generateXiaoLiuRenReport, getXiaoLiuRenRecord, listXiaoLiuRenRecords, saveXiaoLiuRenRecord } from '../host/commands';
import { useCurrentLanguage } from '../i18n/useCurrentLanguage';
import { localizeGanZhi } from '../i18n/terms';
import { castingTimeFacts } from './casting/castingTime';
import { heartDigits, randomHeartNumber, restoreXiaoLiuRen, xiaoLiuRenCast, xiaoLiuRenSaveInput, type XiaoLiuRenForm, type XiaoLiuRenMethod, type XiaoLiuRenPalace } from './casting/xiaoLiuRen';
import {
  CastingForm,
  Facts,
  formatCastTime,
  genericRecordTexts,
  localInputValue,
  parseLocalInput,
  useCastForm,
  useCastRecords,
  type CastRecord,
  type RecordCommandSet,
  type ToolProps,
} from './workshop';
import { TabList } from '../shared/TabList';

export interface XiaoLiuRenRecord extends CastRecord {
  heartNumber: number | null;
  result: string;
}

/** The board in display order: palace, element, active label, order and position numbers, static label. */
const BOARD: readonly (readonly [XiaoLiuRenPalace, string, string, string, string, string])[] = [
  ['liulian', 'earth', 'tianzai', '2,8', '7,8', 'nupu'],
  ['suxi', 'fire', 'ganqing', '3,9', '6,9', 'fuqi'],
  ['chikou', 'metal', 'jiee', '4,10', '1,2', 'xiongdi'],
  ['daan', 'wood', 'shiye', '1,7', '4,5', 'minggong'],
  ['kongwang', 'earth', 'fuyou', '6,12', '5,10', 'fumu'],
  ['xiaoji', 'water', 'yima', '5,11', '3,8', 'zini'],
];

const METHODS: readonly XiaoLiuRenMethod[] = [2, 1];

const COMMANDS: RecordCommandSet = {
  list: (lastId, locale) => listXiaoLiuRenRecords({ lastId, locale }),
  get: (recordId, locale) => getXiaoLiuRenRecord({ recordId, locale }),
  remove: (recordId, locale) => deleteXiaoLiuRenRecord({ recordId, locale }),
  save: (input, locale) => saveXiaoLiuRenRecord({ input, locale }),
  generate: (recordId, locale) => generateXiaoLiuRenReport({ recordId, locale }),
  tool: 'xiaoliuren',
};

const TEXTS = genericRecordTexts('workshop.tool.xiaoliuren.title');

export default function XiaoLiuRenTool(props: ToolProps) {
  const { t } = useTranslation();
  const language = useCurrentLanguage();
  const [heart, setHeart] = useState('');
  const [shown, setShown] = useState<{ form: XiaoLiuRenForm; palaces: XiaoLiuRenPalace[] } | null>(null);
  const [step, setStep] = useState(2);
  const records = useCastRecords<XiaoLiuRenRecord>(props, language, COMMANDS, TEXTS);
  const { setRecord, setView, setError } = records;
  const form = useCastForm<XiaoLiuRenMethod>(2, setShown, setRecord);
  const { method, category, matter, timeText, setMethod, setCategory, setMatter, setTimeText, dropResult } = form;

  const cast = () => {
    setError('');
    if (!category) return setError(t('xiaoliuren:basic.categoryEmpty'));
    if (!matter.trim()) return setError(t('workshop.validation.matter'));
    const time = parseLocalInput(timeText);
    if (!time || !castingTimeFacts(time)) return setError(t('workshop.validation.dateTime'));
    if (method === 1 && !/^[1-9]{3}$/.test(heart)) return setError(t('xiaoliuren:basic.heartNumberEmptyTip'));
    const form: XiaoLiuRenForm = { categoryKey: category, matter, method, time, heartNumber: heart };
    try {
      setShown({ form, palaces: xiaoLiuRenCast(form) });
      setStep(2);
      setRecord(null);
      setView('chart');
      props.onNotify(t('workshop.calculated'));
    } catch {
      setError(t('workshop.validation.dateTime'));
    }
  };

  const save = () => records.save(() => (shown && category ? xiaoLiuRenSaveInput({ ...shown.form, categoryKey: category, matter }, shown.palaces) : null));

  const restore = (full: XiaoLiuRenRecord) => {
    const palaces = restoreXiaoLiuRen(full);
    const time = new Date(full.qikeTime);
    const m: XiaoLiuRenMethod = full.method === 1 ? 1 : 2;
    const heartText = full.heartNumber != null ? String(full.heartNumber) : '';
    if (!palaces) return null;
    return () => {
      setCategory(full.categoryKey ?? 'other');
      setMatter(full.matter);
      setMethod(m);
      setHeart(heartText);
      setTimeText(localInputValue(time));
      setShown({ form: { categoryKey: full.categoryKey ?? 'other', matter: full.matter, method: m, time, heartNumber: heartText }, palaces });
      setStep(2);
    };
  };

  const final = shown?.palaces[2];
  const facts = shown ? castingTimeFacts(shown.form.time) : null;
  const calendarLine = facts
    ? `${[localizeGanZhi(facts.year, language), `${facts.lunarMonthText}月`, facts.lunarDayText, localizeGanZhi(facts.hourBranch, language)].join(' · ')}${t('xiaoliuren:basic.timeUnit')}`
    : '';

  return (
    <section className="casting-tool xiaoliuren-tool" data-tool="xiaoliuren">
      <CastingForm
        namespace="xiaoliuren"
        methods={METHODS}
        {...form.fields}
        onCast={cast}
      >
        {method === 1 ? (
          <div className="xiaoliuren-heart">
            <label className="workshop-field">
              <span>{t('workshop.xiaoliu.heartNumber')}</span>
              <input name="heartNumber" inputMode="numeric" value={heart} onChange={(event) => { setHeart(heartDigits(event.target.value)); dropResult(); }} />
            </label>
            <button type="button" className="xiaoliuren-random" onClick={() => { setHeart(randomHeartNumber()); dropResult(); }}>
              {t('workshop.xiaoliu.random')}
            </button>
          </div>
        ) : null}
      </CastingForm>
      {records.panel({
        toolName: t('workshop.tool.xiaoliuren.title'),
        namespace: 'xiaoliuren',
        row: (r) => {
          const palaces = restoreXiaoLiuRen(r);
          return {
            symbol: '六',
            title: palaces ? t(`xiaoliuren:basic.${palaces[2]}`) : r.result,
          };
        },
        restore,
        report: { symbol: '六', reportType: 'xiaoliuren', eyebrowKey: 'workshop.cloud.reportEyebrowGeneric', titleKey: 'workshop.cloud.reportTitleGeneric' },
        result: shown && final ? (
          <div className="xiaoliuren-result" data-palaces={shown.palaces.join(',')}>
            <h3 className="xiaoliuren-final">{t(`xiaoliuren:basic.${final}`)}</h3>
            <div className="xiaoliuren-board">
              {BOARD.map(([palace, element, active, order, position, fixed]) => (
                <div key={palace} className={`xiaoliuren-palace${palace === final ? ' final' : ''}`} data-palace={palace}>
                  <strong>{t(`xiaoliuren:basic.${palace}`)}</strong>
                  <span>{t(`xiaoliuren:basic.${element}`)}</span>
                  <span>{t(`xiaoliuren:basic.${active}`)}</span>
                  <small>
                    {order} · {position}
                  </small>
                  <span>{t(`xiaoliuren:basic.${fixed}`)}</span>
                </div>
              ))}
            </div>
            <Facts
              rows={[
                [t('workshop.facts.method'), t(`xiaoliuren:result.method.${shown.form.method}`)],
                [t('workshop.facts.matter'), shown.form.matter.trim()],
                [t('workshop.facts.category'), t(`xiaoliuren:category.${shown.form.categoryKey}`)],
                [t('workshop.facts.time'), `${formatCastTime(shown.form.time.toISOString(), language)} · ${calendarLine} · ${shown.palaces.map((p) => t(`xiaoliuren:basic.${p}`)).join(' / ')}`],
              ]}
            />
            <TabList className="xiaoliuren-steps">
              {shown.palaces.map((palace, i) => (
                <button key={i} type="button" role="tab" aria-selected={step === i} data-step={i + 1} onClick={() => setStep(i)}>
                  <small>{String(i + 1).padStart(2, '0')}</small> {t(`workshop.xiaoliu.step${i + 1}`)} · {t(`xiaoliuren:basic.${palace}`)}
                </button>
              ))}
            </TabList>
            <p className="xiaoliuren-reading">{t(`xiaoliuren:result.${shown.palaces[step]}`).replaceAll('**', '')}</p>
          </div>
        ) : null,
        onSave: save,
      })}
    </section>
  );
}
