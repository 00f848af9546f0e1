// The naming tool: candidate names and the facts of a person, company or
// product, saved free; a paid analysis scores each name.
import { useMemo, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { recordText } from '../bazi/engine/chart';
import type { ChartRecord } from '../bazi/engine/types';
import { deleteQimingRecords, generateQimingReport, getQimingReport, listQimingRecords, saveQimingRecord } from '../host/commands';
import type { QimingSaveInput } from '../host/types';
import { Icon } from '../shared/Icon';
import { showText, textKey, type ShownText } from '../shared/shownText';
import { PillarRow, type RecordToolViewProps } from './HaomaView';
import { ScoreRing } from './NumberAnalysisView';
import {
  checkQimingForm,
  displayNames,
  LIMITS,
  NAME_TYPES,
  NAMING_TYPES,
  namingText,
  qimingErrorKey,
  readNameAnalyses,
  recordSubtitle,
  type NameAnalysis,
  type NameType,
  type NamingType,
  type QimingInput,
  type QimingRecord,
} from './qimingModel';
import { nowIso } from './recordRules';
import { toolPerson } from './toolPerson';
import { ErrorLine, ToolComposeFooter, ToolIntro, ToolRecordView, type ToolViewTexts } from './ToolViewParts';
import { useToolRecords, type PreparedSave, type ToolRecordPage } from './useToolRecords';
import { TabList } from '../shared/TabList';

const N = (key: string) => `lingji.naming.${key}`;

const TEXTS: ToolViewTexts = {
  statusPrefix: 'qiming:status.',
  cloudArchive: N('cloudArchive'),
  historyTitle: 'qiming:history',
  newReading: N('newNaming'),
  search: N('search'),
  statusFilter: N('statusFilter'),
  allStatuses: N('allStatuses'),
  startDate: N('startDate'),
  endDate: N('endDate'),
  selectedCount: N('selectedCount'),
  delete: N('delete'),
  loadingHistory: N('loadingHistory'),
  noMatch: N('noMatch'),
  emptyHistory: N('emptyHistory'),
  selectRecord: N('selectRecord'),
  loadMore: N('loadMore'),
  loadingMore: N('loadingMore'),
  backToCompose: N('backToCompose'),
  analysisEyebrow: 'qiming:aiVersion',
  resultTitle: 'qiming:result',
  loadingReport: N('loadingReport'),
  savedTitle: N('savedTitle'),
  savedHint: N('savedHint'),
  generate: 'qiming:generate',
  generating: 'qiming:generating',
  estimatedAt: N('estimatedAt'),
  generatingHint: 'qiming:generatingHint',
  generateFailed: 'qiming:generateFailed',
  failedHint: 'qiming:generateFailedMessage',
  retry: N('retry'),
  confirmTitle: N('confirmTitle'),
  confirmDescription: N('confirmDescription'),
  insufficient: 'jiemeng:insufficientBalance',
  cancel: 'common:cancel',
  priceLoading: N('priceLoading'),
};

const COMMANDS = {
  list: (query: Record<string, unknown>, locale: string) => listQimingRecords({ locale, ...query }) as Promise<ToolRecordPage<QimingRecord> | undefined>,
  save: (input: QimingInput, locale: string) => saveQimingRecord({ input: input as QimingSaveInput, locale }) as Promise<QimingRecord | undefined>,
  generate: (recordId: number, locale: string) => generateQimingReport({ recordId, locale }),
  report: (recordId: number, locale: string) => getQimingReport({ recordId, locale }) as Promise<QimingRecord | undefined>,
  remove: (ids: number[], locale: string) => deleteQimingRecords({ ids, locale }),
};

const genderOf = (record: ChartRecord | null | undefined): 'male' | 'female' => (record?.gender === '女' ? 'female' : 'male');

/** An entry field with its list: Enter or the add button adds a clean, new entry below the limit. */
function TagEditor(props: { name: string; label: string; placeholder: string; items: string[]; max: number; maxLength: number; onChange: (items: string[]) => void }) {
  const { t } = useTranslation();
  const [typed, setTyped] = useState('');
  const full = props.items.length >= LIMITS.entries;
  const add = () => {
    const text = typed.trim();
    if (!text || props.items.includes(text) || full || text.length > props.maxLength) return;
    props.onChange([...props.items, text]);
    setTyped('');
  };
  return (
    <div className="tag-editor" data-editor={props.name}>
      <ul>
        {props.items.map((item) => (
          <li key={item}>
            <span>{item}</span>
            <button type="button" aria-label={t(N('removeTag'), { label: item })} onClick={() => props.onChange(props.items.filter((other) => other !== item))}>
              ×
            </button>
          </li>
        ))}
      </ul>
      <div className="tool-inline-field">
        <input
          name={props.name}
          aria-label={props.label}
          maxLength={props.maxLength}
          disabled={full}
          placeholder={full ? t('qiming:maxNamesReached') : props.placeholder}
          value={typed}
          onChange={(event) => setTyped(event.target.value)}
          onKeyDown={(event) => {
            if (event.key !== 'Enter') return;
            event.preventDefault();
            add();
          }}
        />
        <button type="button" className="tag-add" aria-label={t(N('addTag'))} disabled={full} onClick={add}>
          <Icon name="plus" size={15} />
        </button>
      </div>
      <small>{t(N('itemCount'), { count: props.items.length, limit: props.max })}</small>
    </div>
  );
}

function NameCard({ analysis }: { analysis: NameAnalysis }) {
  const { t } = useTranslation();
  return (
    <article className="name-card" data-name={analysis.fullName}>
      <header>
        <ScoreRing score={analysis.totalScore} />
        <div>
          <h4>{analysis.fullName}</h4>
          {analysis.overallRating ? <span className="tool-badge">{analysis.overallRating}</span> : null}
        </div>
      </header>
      {analysis.summary ? <p>{analysis.summary}</p> : null}
      <ul className="number-dimensions">
        {analysis.dimensions.map((dimension) => (
          <li key={dimension.key} data-dimension={dimension.key}>
            <span>{t(`lingji.naming.dimension.${dimension.key}`)}</span>
            <strong>{dimension.score}</strong>
            <span className="tool-bar">
              <i style={{ width: `${dimension.score}%` }} />
            </span>
          </li>
        ))}
      </ul>
      {analysis.advantages.length ? (
        <ul className="name-advantages">
          {analysis.advantages.map((item, i) => (
            <li key={i}>
              <Icon name="check" size={14} />
              {item}
            </li>
          ))}
        </ul>
      ) : null}
    </article>
  );
}

function NameHighlights({ value }: { value: unknown }) {
  const { t } = useTranslation();
  const { user, recommended } = readNameAnalyses(value);
  if (user.length + recommended.length === 0) return null;
  return (
    <div className="name-highlights">
      {user.length ? <h3>{t('qiming:userNames')}</h3> : null}
      {user.map((item, i) => (
        <NameCard key={`u${i}`} analysis={item} />
      ))}
      {recommended.length ? <h3>{t('qiming:recommendedNames')}</h3> : null}
      {recommended.map((item, i) => (
        <NameCard key={`r${i}`} analysis={item} />
      ))}
    </div>
  );
}

const EMPTY_FORM = { userNames: [] as string[], avoidChars: [] as string[], brandValues: [] as string[], positioning: [] as string[], surname: '', industry: '', category: '', audience: '' };

export default function QimingView(props: RecordToolViewProps) {
  const { t } = useTranslation();
  const { locale } = props;
  const openedWith = useRef(props.selectedRecord);
  const [namingType, setNamingType] = useState<NamingType>('personal');
  const [fields, setFields] = useState(EMPTY_FORM);
  const [recommend, setRecommend] = useState(true);
  const [nameType, setNameType] = useState<NameType | null>('double');
  const [chosenId, setChosenId] = useState(props.selectedRecord?.id ?? '');
  const [gender, setGender] = useState<'male' | 'female'>(genderOf(props.selectedRecord));
  // A failed check is kept as its key, drawn in the language shown.
  const [fieldError, setFieldError] = useState<ShownText>('');
  const [typeFilter, setTypeFilter] = useState<'all' | NamingType>('all');

  // The chooser returns to the selected record when the chosen one leaves the archive.
  const chosen = props.records.find((record) => record.id === chosenId) ?? null;
  const effectiveId = chosen ? chosenId : (props.selectedRecord?.id ?? '');
  const chosenRecord = props.records.find((record) => record.id === effectiveId) ?? null;
  const person = useMemo(() => {
    if (props.recordSource !== 'server' || !chosenRecord) return null;
    const found = toolPerson(chosenRecord, gender);
    return found ? { ...found, nickname: namingText(recordText(chosenRecord.name), LIMITS.person) } : null;
  }, [props.recordSource, chosenRecord, gender]);

  const tool = useToolRecords<QimingRecord, QimingInput>({
    commands: COMMANDS,
    texts: {
      historyFailed: N('historyLoadFailed'),
      entitlementsFailed: N('entitlementsFailed'),
      saved: N('savedSuccess'),
      saveFailed: 'qiming:saveFailed',
      generateFailed: 'qiming:generateFailed',
      started: N('generationStarted'),
      reportFailed: N('reportLoadFailed'),
      deleteConfirm: N('deleteConfirm'),
      deleted: N('deletedSuccess'),
      deleteFailed: 'qiming:deleteFailed',
    },
    priceField: 'defaultLowAnalysisPrice',
    defaultPrice: 100,
    notFoundCode: 'QIMING_RECORD_NOT_FOUND',
    keepFailedStatus: true,
    sendFilters: true,
    serverQuery: typeFilter === 'all' ? {} : { namingType: typeFilter },
    keep: (record) => typeFilter === 'all' || record.namingType === typeFilter,
    searchText: (record) => `${displayNames(record).join(' ')} ${recordSubtitle(record)}`,
    hasSession: props.hasSession,
    locale,
    onNotify: props.onNotify,
    onRequireAuth: props.onRequireAuth,
    onSessionExpired: props.onSessionExpired,
  });

  const setField = (patch: Partial<typeof EMPTY_FORM>, clearsError: boolean) => {
    setFields((old) => ({ ...old, ...patch }));
    if (clearsError) setFieldError('');
  };

  const prepare = (): PreparedSave<QimingRecord, QimingInput> | null => {
    const checked = checkQimingForm({ namingType, ...fields, recommend, nameType }, person);
    if (!checked.ok) {
      setFieldError(textKey(qimingErrorKey(checked.error)));
      return null;
    }
    setFieldError('');
    const input = checked.input;
    return {
      input,
      key: JSON.stringify(input),
      local: (id) => ({
        avoidChars: input.avoidChars,
        brandValues: input.brandValues,
        createdAt: nowIso(),
        id,
        namingType: input.namingType,
        positioning: input.positioning,
        recommendEnabled: input.needRecommendation,
        selectedNames: input.userNames,
        status: 0,
      }),
    };
  };

  const newNaming = () => {
    tool.newReading();
    setNamingType('personal');
    setFields(EMPTY_FORM);
    setRecommend(true);
    setNameType('double');
    setFieldError('');
    setGender(genderOf(openedWith.current));
  };

  const personal = namingType === 'personal';
  const resultTitle = (record: QimingRecord) => (record.namingType === 'company' ? 'qiming:companyResult' : record.namingType === 'product' ? 'qiming:productResult' : 'qiming:result');
  return (
    <ToolRecordView<QimingRecord>
      toolId="qiming"
      className="qiming-workspace"
      glyph="名"
      headerMark="名"
      eyebrow={t(N('eyebrow'))}
      title={t('qiming:title')}
      description={t(N('description'))}
      signedOutDescription={t('qiming:description')}
      signInTitle={t(N('signInTitle'))}
      signInDescription={t(N('signInDescription'))}
      hasSession={props.hasSession}
      locale={locale}
      tool={tool}
      texts={TEXTS}
      resultTexts={(record) => ({ ...TEXTS, resultTitle: resultTitle(record) })}
      reportType="qiming"
      dialogId="qiming-confirm"
      onBack={props.onBack}
      onNotify={props.onNotify}
      onRequireAuth={props.onRequireAuth}
      onNewReading={newNaming}
      onOpen={(record) => tool.open(record, () => setFieldError(''))}
      extraFilters={
        <select name="type-filter" aria-label={t(N('typeFilter'))} value={typeFilter} onChange={(event) => setTypeFilter(event.target.value as 'all' | NamingType)}>
          <option value="all">{t(N('allTypes'))}</option>
          {NAMING_TYPES.map((type) => (
            <option key={type} value={type}>
              {t(`qiming:namingTypes.${type}`)}
            </option>
          ))}
        </select>
      }
      rowContent={(record) => {
        const names = displayNames(record);
        return (
          <>
            <span className="tool-history-title">{names.length ? names.join(' · ') : t(`qiming:namingTypes.${record.namingType}`)}</span>
            <span className="tool-history-sub">{t(`qiming:namingTypes.${record.namingType}`)}</span>
          </>
        );
      }}
      analysis={(record) => (record.status === 2 && record.analysisResult != null ? <NameHighlights value={record.analysisResult} /> : undefined)}
      sourceLines={(record) => (
        <>
          <small>{t(`qiming:namingTypes.${record.namingType}`)}</small>
          <p className="dream-source-text">{displayNames(record).join(' · ') || t('qiming:notGenerated')}</p>
          {recordSubtitle(record) ? <p>{recordSubtitle(record)}</p> : null}
          {record.namingType === 'personal' && record.baziInfo ? (
            <p>
              <small>{t('qiming:baziInfo')}</small> {record.baziInfo}
            </p>
          ) : null}
        </>
      )}
      compose={
        <>
          <ToolIntro glyph="名" eyebrow={t('qiming:aiVersion')} title={t(N('composeTitle'))} hint={t(N('composeHint'))} />
          <TabList className="tool-tabs">
            {NAMING_TYPES.map((type) => (
              <button
                key={type}
                type="button"
                role="tab"
                data-type={type}
                aria-selected={namingType === type}
                onClick={() => {
                  setNamingType(type);
                  setFieldError('');
                }}
              >
                {t(`qiming:namingTypes.${type}`)}
              </button>
            ))}
          </TabList>
          <section className="tool-card" data-card="basic">
            <header>
              <span className="tool-step">一</span>
              <h3>{t('qiming:basicInfo')}</h3>
            </header>
            <p className="tool-hint">{t(`lingji.naming.contextHint.${namingType}`)}</p>
            {personal ? (
              <>
                <div className="tool-segmented">
                  {(['male', 'female'] as const).map((value) => (
                    <button key={value} type="button" data-gender={value} aria-pressed={gender === value} onClick={() => setGender(value)}>
                      {t(`qiming:gender.${value}`)}
                    </button>
                  ))}
                </div>
                <label className="tool-field">
                  <span>{t('qiming:selectProfile')}</span>
                  <select
                    name="profile"
                    value={effectiveId}
                    onChange={(event) => {
                      const next = props.records.find((record) => record.id === event.target.value);
                      setChosenId(event.target.value);
                      setGender(genderOf(next));
                      setFieldError('');
                    }}
                  >
                    {props.records.map((record) => (
                      <option key={record.id} value={record.id}>
                        {record.name} · {record.birthDate}
                      </option>
                    ))}
                  </select>
                </label>
                {chosenRecord ? (
                  <div className="tool-profile-card">
                    <strong>{chosenRecord.name}</strong>
                    <span>
                      {chosenRecord.birthDate} · {chosenRecord.birthPlace}
                    </span>
                    <span>{t(`qiming:gender.${gender}`)}</span>
                    <PillarRow chart={chosenRecord.pillars?.length ? chosenRecord.pillars.map((pillar) => `${pillar.stem}${pillar.branch}`).join('') : chosenRecord.bazi} />
                  </div>
                ) : null}
                {props.recordSource !== 'server' ? (
                  <p className="tool-note">
                    <Icon name="cloud" size={14} />
                    {t(N('profileSourceRequired'))}
                  </p>
                ) : !person ? (
                  <p className="tool-note" data-tone="warning">
                    {t(N('profileInvalid'))}
                  </p>
                ) : null}
                <label className="tool-field">
                  <span>{t('qiming:surname')}</span>
                  <input name="surname" maxLength={LIMITS.surname} placeholder={t('qiming:surnamePlaceholder')} value={fields.surname} onChange={(event) => setField({ surname: event.target.value }, true)} />
                </label>
              </>
            ) : namingType === 'company' ? (
              <label className="tool-field">
                <span>{t('qiming:industry')}</span>
                <input name="industry" maxLength={LIMITS.text} placeholder={t('qiming:industryPlaceholder')} value={fields.industry} onChange={(event) => setField({ industry: event.target.value }, true)} />
              </label>
            ) : (
              <>
                <label className="tool-field">
                  <span>{t('qiming:productCategory')}</span>
                  <input name="category" maxLength={LIMITS.text} placeholder={t('qiming:productCategoryPlaceholder')} value={fields.category} onChange={(event) => setField({ category: event.target.value }, true)} />
                </label>
                <label className="tool-field">
                  <span>{t('qiming:targetAudience')}</span>
                  <input name="audience" maxLength={LIMITS.text} placeholder={t('qiming:targetAudiencePlaceholder')} value={fields.audience} onChange={(event) => setField({ audience: event.target.value }, true)} />
                </label>
              </>
            )}
          </section>
          <section className="tool-card" data-card="names">
            <header>
              <span className="tool-step">二</span>
              <h3>{t(personal ? 'qiming:selectedNames' : namingType === 'company' ? 'qiming:companyNames' : 'qiming:productNames')}</h3>
            </header>
            <p className="tool-hint">{t(N('candidatesHint'))}</p>
            <TagEditor
              name="candidate"
              label={t(personal ? 'qiming:inputName' : 'qiming:inputFullName')}
              placeholder={t(personal ? 'qiming:inputName' : 'qiming:inputFullName')}
              items={fields.userNames}
              max={LIMITS.entries}
              maxLength={LIMITS.name}
              onChange={(userNames) => setField({ userNames }, true)}
            />
          </section>
          {namingType === 'company' ? (
            <section className="tool-card" data-card="brand">
              <header>
                <span className="tool-step">三</span>
                <h3>{t('qiming:brandValues')}</h3>
                <span className="tool-count">{t(N('optionalKeywords'))}</span>
              </header>
              <TagEditor name="brand" label={t('qiming:brandValues')} placeholder={t('qiming:brandValuesPlaceholder')} items={fields.brandValues} max={LIMITS.entries} maxLength={LIMITS.name} onChange={(brandValues) => setField({ brandValues }, false)} />
            </section>
          ) : namingType === 'product' ? (
            <section className="tool-card" data-card="positioning">
              <header>
                <span className="tool-step">三</span>
                <h3>{t('qiming:positioning')}</h3>
                <span className="tool-count">{t(N('optionalKeywords'))}</span>
              </header>
              <TagEditor name="positioning" label={t('qiming:positioning')} placeholder={t('qiming:positioningPlaceholder')} items={fields.positioning} max={LIMITS.entries} maxLength={LIMITS.name} onChange={(positioning) => setField({ positioning }, false)} />
            </section>
          ) : null}
          <section className="tool-card" data-card="recommend">
            <header>
              <span className="tool-step">{personal ? '三' : '四'}</span>
              <h3>{t('qiming:recommendNames')}</h3>
              <label className="tool-switch">
                <input type="checkbox" name="recommend" role="switch" checked={recommend} onChange={(event) => setRecommend(event.target.checked)} />
                <span aria-hidden="true" />
              </label>
            </header>
            <p className="tool-hint">{t('qiming:recommendNamesHint')}</p>
            {recommend ? (
              <>
                {personal ? (
                  <div className="tool-segmented" aria-label={t('qiming:nameType')}>
                    {NAME_TYPES.map((type) => (
                      <button key={type} type="button" data-name-type={type} aria-pressed={nameType === type} onClick={() => setNameType(type)}>
                        {t(`qiming:nameTypes.${type}`)}
                      </button>
                    ))}
                  </div>
                ) : null}
                <TagEditor name="avoid" label={t('qiming:avoidChars')} placeholder={t('qiming:inputAvoidChar')} items={fields.avoidChars} max={LIMITS.entries} maxLength={LIMITS.avoid} onChange={(avoidChars) => setField({ avoidChars }, false)} />
              </>
            ) : null}
          </section>
          <ErrorLine text={showText(t, fieldError)} className="tool-field-error" />
          <ToolComposeFooter
            tool={tool}
            saveLabel="qiming:save"
            savingLabel={N('saving')}
            generateLabel="qiming:generate"
            generatingLabel="qiming:generating"
            priceKey="qiming:costs"
            priceLoadingKey={N('priceLoading')}
            onSave={() => tool.save(prepare)}
            onGenerate={() => tool.generate(null, prepare)}
            syncTitle={t(N('syncTitle'))}
            syncDescription={t(N('syncDescription'))}
          />
        </>
      }
    />
  );
}
