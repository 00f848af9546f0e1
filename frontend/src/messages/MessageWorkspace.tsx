// The message workspace: the merged notifications of the account, 24 at a
// time, with categories, a local search, an unread-only switch, a detail pane
// and read marks. Loaded lazily into the frame's messages slot.
import { useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import type { DesktopNotification, NotificationCategory } from '../host/types';
import { useCurrentLanguage } from '../i18n/useCurrentLanguage';
import { Icon } from '../shared/Icon';
import {
  badgeText,
  CATEGORY_ICONS,
  CATEGORY_ORDER,
  formatMessageTime,
  notificationTarget,
  searchItems,
  selectedUnread,
  type CategoryFilter,
} from './messageModel';
import { useMessageInbox } from './useMessageInbox';

export interface MessageWorkspaceProps {
  hasSession: boolean;
  onNotify: (text: string) => void;
  onOpenReport: (target: { id: unknown; reportType: string }) => void;
  onOpenFeedback: (feedbackId: number) => void;
  onRequireAuth: () => void;
  onSessionExpired: () => void;
  onUnreadCountChange: (total: number) => void;
}

function Badge({ count }: { count: number }) {
  const text = badgeText(count);
  return text ? <span className="message-badge">{text}</span> : null;
}

export function MessageWorkspace(props: MessageWorkspaceProps) {
  const { t } = useTranslation();
  const language = useCurrentLanguage();
  const inbox = useMessageInbox(props.hasSession, language, props);
  const typeName = (category: NotificationCategory) => t(`message:types.${category}`);
  const heading = (item: DesktopNotification) => item.title || typeName(item.category);

  const shown = useMemo(() => searchItems(inbox.items, inbox.search, language), [inbox.items, inbox.search, language]);
  const searching = inbox.search.trim() !== '';
  const detail = shown.find((item) => item.uuid === inbox.selectedUuid) ?? shown[0] ?? null;

  if (!props.hasSession) {
    return (
      <section className="message-workspace message-signed-out">
        <div className="message-signin-card">
          <Icon name="messages" size={28} />
          <span className="eyebrow">{t('message:navigation.tabLabel').toUpperCase()}</span>
          <h1>{t('messages.signInTitle')}</h1>
          <p>{t('messages.signInDescription')}</p>
          <button type="button" className="primary-button" onClick={props.onRequireAuth}>
            {t('auth.form.signIn')}
          </button>
        </div>
      </section>
    );
  }

  const openTarget = (item: DesktopNotification) => {
    const target = notificationTarget(item);
    if (target?.kind === 'report') props.onOpenReport({ id: target.id, reportType: target.reportType });
    if (target?.kind === 'feedback') props.onOpenFeedback(target.id);
  };

  const categoryButton = (filter: CategoryFilter) => {
    const selected = inbox.category === filter;
    const count = filter === 'all' ? inbox.counts.total : inbox.counts.byCategory[filter];
    return (
      <button
        key={filter}
        type="button"
        className={selected ? 'message-category selected' : 'message-category'}
        data-category={filter}
        aria-current={selected ? 'true' : undefined}
        onClick={() => inbox.setCategory(filter)}
      >
        <Icon name={filter === 'all' ? 'mail' : CATEGORY_ICONS[filter]} size={16} />
        <span>{filter === 'all' ? t('messages.category.all') : typeName(filter)}</span>
        <Badge count={count} />
      </button>
    );
  };

  const inboxBody = () => {
    if (inbox.error) {
      return (
        <div className="message-error" role="alert">
          <b aria-hidden="true">!</b>
          <p>{inbox.error}</p>
          <button type="button" className="secondary-button" onClick={inbox.reload}>
            {t('messages.retry')}
          </button>
        </div>
      );
    }
    if (inbox.loading && inbox.items.length === 0) return <p className="message-loading">{t('messages.loading')}</p>;
    if (shown.length === 0) {
      const title = searching || inbox.hasMore ? t('messages.noResults') : t('message:noMessages');
      const text = searching ? 'messages.noResultsDescription' : inbox.hasMore ? 'messages.emptyPage' : 'messages.emptyDescription';
      return (
        <div className="message-empty">
          <Icon name={searching ? 'search' : 'mail'} size={24} />
          <h3>{title}</h3>
          <p>{t(text)}</p>
        </div>
      );
    }
    return (
      <ul className="message-list">
        {shown.map((item) => (
          <li key={item.uuid}>
            <button
              type="button"
              className={['message-row', item.isRead ? '' : 'unread', item.uuid === detail?.uuid ? 'selected' : ''].filter(Boolean).join(' ')}
              data-uuid={item.uuid}
              aria-current={item.uuid === detail?.uuid ? 'true' : undefined}
              onClick={() => void inbox.open(item)}
            >
              <span className="message-row-icon">
                <Icon name={CATEGORY_ICONS[item.category]} size={16} />
                {item.isRead ? null : <i className="message-dot" />}
              </span>
              <span className="message-row-text">
                <strong>{heading(item)}</strong>
                <span>{item.content || t('messages.noBody')}</span>
                <time dateTime={item.createdAt}>{formatMessageTime(item.createdAt, language)}</time>
              </span>
            </button>
          </li>
        ))}
      </ul>
    );
  };

  const target = detail ? notificationTarget(detail) : null;
  const selectedCount = selectedUnread(inbox.counts, inbox.category);

  return (
    <section className="message-workspace">
      <header className="message-header">
        <Icon name="messages" size={26} />
        <div className="message-heading">
          <span className="eyebrow">{t('messages.eyebrow').toUpperCase()}</span>
          <h1>{t('message:title')}</h1>
          <p>{t('messages.description')}</p>
        </div>
        <div className="message-header-actions">
          <div className="message-unread-total">
            <span>{t('messages.unread')}</span>
            <strong>{inbox.counts.total}</strong>
          </div>
          <button type="button" className="secondary-button message-refresh" disabled={inbox.loading} onClick={inbox.reload}>
            <Icon name="refresh" size={15} />
            {t(inbox.loading ? 'messages.refreshing' : 'messages.refresh')}
          </button>
          <button
            type="button"
            className="primary-button message-mark-all"
            disabled={inbox.markingAll || selectedCount === 0}
            onClick={() => void inbox.markAll()}
          >
            <Icon name="check" size={15} />
            {t(inbox.markingAll ? 'messages.markingAll' : 'message:clearUnread')}
          </button>
        </div>
      </header>

      <div className="message-layout">
        <aside className="message-categories">
          <span className="eyebrow">{t('messages.categories')}</span>
          <nav aria-label={t('messages.categoryAria')}>
            {categoryButton('all')}
            {CATEGORY_ORDER.map(categoryButton)}
          </nav>
          <p className="message-private-note">
            <Icon name="lock" size={14} />
            <span>
              <b>{t('message:types.privateMessage')}</b> {t('messages.privateUnavailable')}
            </span>
          </p>
        </aside>

        <div className="message-inbox">
          <div className="message-inbox-tools">
            <label className="message-search">
              <Icon name="search" size={15} />
              <input
                type="search"
                value={inbox.search}
                placeholder={t('messages.search')}
                aria-label={t('messages.search')}
                onChange={(event) => inbox.setSearch(event.target.value)}
              />
            </label>
            <button
              type="button"
              className={inbox.unreadOnly ? 'message-unread-switch selected' : 'message-unread-switch'}
              aria-pressed={inbox.unreadOnly}
              onClick={() => inbox.setUnreadOnly(!inbox.unreadOnly)}
            >
              {t('message:unreadMessages')}
            </button>
          </div>
          <p className="message-synced">{t('messages.synced')}</p>
          {inboxBody()}
          {inbox.hasMore && !searching && !inbox.error ? (
            <button type="button" className="secondary-button message-load-more" disabled={inbox.loadingMore} onClick={inbox.loadMore}>
              {t(inbox.loadingMore ? 'messages.loadingMore' : 'messages.loadMore')}
            </button>
          ) : null}
        </div>

        <article className="message-detail">
          {detail ? (
            <>
              <div className="message-detail-meta">
                <Icon name={CATEGORY_ICONS[detail.category]} size={18} />
                <span className="eyebrow">{typeName(detail.category).toUpperCase()}</span>
                <time dateTime={detail.createdAt}>{formatMessageTime(detail.createdAt, language)}</time>
                <span className={detail.isRead ? 'message-state read' : 'message-state unread'}>
                  {t(detail.isRead ? 'messages.read' : 'messages.unread')}
                </span>
              </div>
              <h2>{heading(detail)}</h2>
              <p className="message-detail-body">{detail.content || t('messages.noBody')}</p>
              {detail.eventKey ? <code className="message-event-key">{detail.eventKey}</code> : null}
              {target ? (
                <button type="button" className="primary-button message-action" onClick={() => openTarget(detail)}>
                  <Icon name={target.kind === 'report' ? 'reports' : 'messages'} size={15} />
                  {t(target.kind === 'report' ? 'message:actions.viewReport' : 'message:actions.viewFeedback')}
                </button>
              ) : null}
              <p className="message-detail-note">{t('messages.serverContentNote')}</p>
            </>
          ) : (
            <div className="message-detail-empty">
              <h2>{t('messages.selectTitle')}</h2>
              <p>{t('messages.selectDescription')}</p>
            </div>
          )}
        </article>
      </div>
    </section>
  );
}

export default MessageWorkspace;
