// The wallet tab: the balance and the points history, 20 records a page, with
// the all / earn / spend filter. A filter or language change reloads page one
// and drops whatever answer the superseded load still brings.
import { useCallback, useEffect, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { listAccountPoints } from '../host/commands';
import { Icon } from '../shared/Icon';
import { balanceOf, formatAmount, mergePoints, readPointsPage, type PointsRecord } from './accountModel';
import { hostAnswer, type AccountTabProps } from './accountShared';
import { collator as sharedCollator } from '../shared/intlFormats';

export type PointsFilter = 'all' | 'earn' | 'spend';
const FILTERS: readonly PointsFilter[] = ['all', 'earn', 'spend'];
const ACTION_OF: Readonly<Record<PointsFilter, number | undefined>> = { all: undefined, earn: 1, spend: 0 };
export const POINTS_PAGE_SIZE = 20;

export function WalletTab(props: AccountTabProps) {
  const { t } = useTranslation();
  const { language, failureText } = props;
  const [filter, setFilter] = useState<PointsFilter>('all');
  const [records, setRecords] = useState<PointsRecord[]>([]);
  const [hasMore, setHasMore] = useState(false);
  const [cursor, setCursor] = useState<number | null>(null);
  const [loading, setLoading] = useState(false);
  const [error, setError] = useState('');
  const seq = useRef(0);
  const running = useRef<number | null>(null);
  const collator = sharedCollator(language);

  const load = useCallback(
    async (append: boolean, after: number | null) => {
      // A running load of the current list holds up load-more, never a fresh first page.
      if (append && running.current === seq.current) return;
      const mine = ++seq.current;
      running.current = mine;
      setLoading(true);
      setError('');
      if (!append) {
        setRecords([]);
        setHasMore(false);
        setCursor(null);
      }
      try {
        const reply = await listAccountPoints({
          action: ACTION_OF[filter],
          lastId: append ? after : undefined,
          limit: POINTS_PAGE_SIZE,
          locale: language,
        });
        const page = readPointsPage(hostAnswer(reply, t('account.desktopHostRequired')));
        if (mine !== seq.current) return;
        setRecords((current) => (append ? mergePoints(current, page.items, collator) : mergePoints([], page.items, collator)));
        setHasMore(page.hasMore);
        setCursor(page.lastId);
      } catch (failure) {
        if (mine === seq.current) setError(failureText(failure, 'account.wallet.loadFailed'));
      } finally {
        if (mine === seq.current) {
          running.current = null;
          setLoading(false);
        }
      }
    },
    [collator, failureText, filter, language, t],
  );

  useEffect(() => {
    let live = true;
    void Promise.resolve().then(() => {
      if (live) void load(false, null);
    });
    return () => {
      live = false;
    };
  }, [load]);

  // Leaving the tab drops every answer still on its way.
  useEffect(
    () => () => {
      seq.current += 1;
    },
    [],
  );

  const amount = (value: number) => formatAmount(value, language);
  const rows = () => {
    if (error) {
      return (
        <div className="account-wallet-error" role="alert">
          <p>{error}</p>
          <button type="button" className="secondary-button" onClick={() => void load(false, null)}>
            {t('account.retry')}
          </button>
        </div>
      );
    }
    if (records.length === 0) return <p className="account-wallet-empty">{loading ? t('account.wallet.loading') : t('account.wallet.empty')}</p>;
    return (
      <ul className="account-ledger">
        {records.map((record) => (
          <li key={record.id} data-id={record.id} data-action={record.action}>
            <Icon name={record.action === 1 ? 'plus' : 'history'} size={16} />
            <span className="account-ledger-title">{record.note || record.actionType || t('account.wallet.unknown')}</span>
            <time dateTime={record.createdAt}>{props.dateText(record.createdAt)}</time>
            <strong className={record.action === 1 ? 'earn' : 'spend'}>
              {record.action === 1 ? '+' : '-'}
              {amount(record.amount)}
            </strong>
          </li>
        ))}
      </ul>
    );
  };

  return (
    <div className="account-wallet">
      <section className="account-card account-wallet-summary">
        <small>{t('mine:member.pointsBalance')}</small>
        <strong>
          {amount(balanceOf(props.profile))} <span>{t('account.creditsUnit')}</span>
        </strong>
        <p>{t('account.wallet.balanceComposition', { monthly: amount(props.profile.account), purchased: amount(props.profile.extraAccount) })}</p>
      </section>
      <section className="account-card account-wallet-ledger">
        <span className="eyebrow">{t('account.wallet.eyebrow')}</span>
        <h2>{t('account.wallet.title')}</h2>
        <div className="account-filters" role="group" aria-label={t('account.wallet.title')}>
          {FILTERS.map((id) => (
            <button
              key={id}
              type="button"
              data-filter={id}
              className={filter === id ? 'account-toggle selected' : 'account-toggle'}
              aria-pressed={filter === id}
              onClick={() => setFilter(id)}
            >
              {t(`account.wallet.filter.${id}`)}
            </button>
          ))}
        </div>
        {rows()}
        {hasMore && !error ? (
          <button type="button" className="secondary-button account-load-more" disabled={loading} onClick={() => void load(true, cursor)}>
            {loading ? t('account.wallet.loading') : t('record.loadMore')}
          </button>
        ) : null}
      </section>
    </div>
  );
}
