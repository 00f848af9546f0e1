// The feedback center: the user's tickets with search and status filter, a
// new-ticket form with screenshots, and a ticket's thread with its images,
// replies and the deletion of a pending ticket. Shown as the account
// workspace's feedback tab.
import { useRef, type FormEvent, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import type { DesktopFeedback, DesktopFeedbackMessage } from '../host/types';
import { useDialogFocus } from '../shared/useDialogFocus';
import { useCurrentLanguage } from '../i18n/useCurrentLanguage';
import { Icon } from '../shared/Icon';
import { showText } from '../shared/shownText';
import { FeedbackImageTile } from './FeedbackImageTile';
import {
  FEEDBACK_TYPES,
  formatFeedbackTime,
  MAX_ATTACHMENTS,
  MAX_CONTACT,
  MAX_DESCRIPTION,
  MAX_REPLY,
  MAX_TITLE,
  MIN_DESCRIPTION,
  statusKey,
  TICKET_STATUSES,
  type Attachment,
} from './feedbackModel';
import { useFeedbackCenter, type AttachTarget, type FeedbackCenterState } from './useFeedbackCenter';

export interface FeedbackCenterProps {
  initialFeedbackId?: number;
  onNotify: (text: string) => void;
  onSessionExpired: () => void;
  hasSession: boolean;
}

function StatusBadge({ status }: { status: number }) {
  const { t } = useTranslation();
  return (
    <span className="feedback-status" data-status={status}>
      {t(statusKey(status))}
    </span>
  );
}

function Time({ value, language }: { value: string; language: string }) {
  return <time dateTime={value}>{formatFeedbackTime(value, language)}</time>;
}

function Tiles({ count, feedbackId, messageId, locale, onPreview }: { count: number; feedbackId: number; messageId?: number; locale: string; onPreview: (url: string) => void }) {
  if (count <= 0) return null;
  return (
    <div className="feedback-tiles">
      {Array.from({ length: count }, (_, index) => (
        <FeedbackImageTile
          key={index}
          feedbackId={feedbackId}
          index={index}
          locale={locale}
          onPreview={onPreview}
          {...(messageId === undefined ? {} : { messageId })}
        />
      ))}
    </div>
  );
}

function Thumbnails({ items, target, center }: { items: readonly Attachment[]; target: AttachTarget; center: FeedbackCenterState }) {
  const { t } = useTranslation();
  return (
    <>
      {items.map((item) => (
        <span className="feedback-thumb" key={item.handle}>
          <img src={item.preview} alt="" />
          <button type="button" aria-label={t('feedbackDesktop.removeImage')} onClick={() => center.removeAttachment(target, item.handle)}>
            ×
          </button>
        </span>
      ))}
    </>
  );
}

function TicketList({ center, language }: { center: FeedbackCenterState; language: string }) {
  const { t } = useTranslation();
  const typeLabel = (ticket: DesktopFeedback) => t(`feedback:types.${ticket.feedbackType}`);
  const onSearch = (event: FormEvent) => {
    event.preventDefault();
    center.submitSearch();
  };
  return (
    <div className="feedback-tickets">
      <form className="feedback-search" role="search" onSubmit={onSearch}>
        <Icon name="search" size={16} />
        <input
          type="search"
          value={center.searchText}
          placeholder={t('feedbackDesktop.search')}
          aria-label={t('feedbackDesktop.search')}
          onChange={(event) => center.setSearchText(event.target.value)}
        />
        <button type="submit">{t('feedbackDesktop.searchAction')}</button>
      </form>
      <div className="feedback-filters">
        <button type="button" aria-pressed={center.statusFilter === 'all'} onClick={() => center.setStatusFilter('all')}>
          {t('feedbackDesktop.all')}
        </button>
        {TICKET_STATUSES.map((status) => (
          <button key={status} type="button" aria-pressed={center.statusFilter === status} onClick={() => center.setStatusFilter(status)}>
            {t(statusKey(status))}
          </button>
        ))}
      </div>
      <div className="feedback-list-heading">
        <span>
          {t('feedbackDesktop.tickets')} <span className="feedback-count">{center.tickets.length}{center.ticketHasMore ? '+' : ''}</span>
        </span>
        <button type="button" className="icon-button" aria-label={t('feedbackDesktop.refresh')} disabled={center.listLoading} onClick={center.reloadTickets}>
          <Icon name="refresh" size={16} />
        </button>
      </div>
      {center.listError ? (
        <p className="feedback-error" role="alert">
          {showText(t, center.listError)}
        </p>
      ) : null}
      {center.listLoading && center.tickets.length === 0 ? (
        <p className="feedback-loading">{t('feedbackDesktop.loading')}</p>
      ) : center.tickets.length === 0 ? (
        <div className="feedback-empty">
          <Icon name="messages" size={24} />
          <strong>{t('feedback:noFeedback')}</strong>
          <p>{t('feedback:noFeedbackTip')}</p>
        </div>
      ) : (
        <ul className="feedback-ticket-list">
          {center.tickets.map((ticket) => (
            <li key={ticket.id}>
              <button
                type="button"
                className="feedback-ticket"
                aria-current={center.mode === 'list' && center.selectedId === ticket.id ? 'true' : undefined}
                onClick={() => center.selectTicket(ticket.id)}
              >
                <span className="feedback-ticket-top">
                  <span className="feedback-ticket-kind">
                    #{ticket.id} · {typeLabel(ticket)}
                  </span>
                  <StatusBadge status={ticket.status} />
                </span>
                <strong className="feedback-ticket-title">{ticket.title}</strong>
                <span className="feedback-ticket-description">{ticket.description}</span>
                <Time value={ticket.createdAt} language={language} />
              </button>
            </li>
          ))}
        </ul>
      )}
      {center.ticketHasMore ? (
        <button type="button" className="feedback-load-more" disabled={center.loadingMore} onClick={center.loadMoreTickets}>
          {center.loadingMore ? t('feedbackDesktop.loading') : t('record.loadMore')}
        </button>
      ) : null}
    </div>
  );
}

function CreateForm({ center, language }: { center: FeedbackCenterState; language: string }) {
  const { t } = useTranslation();
  const { form, setForm } = center;
  const onSubmit = (event: FormEvent) => {
    event.preventDefault();
    void center.submitTicket();
  };
  return (
    <form className="feedback-create" onSubmit={onSubmit} noValidate>
      <header className="feedback-create-header">
        <div>
          <span className="eyebrow">{t('feedbackDesktop.newTicket').toLocaleUpperCase(language)}</span>
          <h2>{t('feedback:submitFeedback')}</h2>
        </div>
        <button type="button" className="icon-button" aria-label={t('account.close')} onClick={center.cancelCreate}>
          ×
        </button>
      </header>
      <fieldset className="feedback-types">
        <legend>{t('feedback:feedbackType')}</legend>
        {FEEDBACK_TYPES.map((type) => (
          <button key={type} type="button" aria-pressed={form.feedbackType === type} onClick={() => setForm((current) => ({ ...current, feedbackType: type }))}>
            <strong>{t(`feedback:types.${type}`)}</strong>
            <span>{t(`feedback:typeDescriptions.${type}`)}</span>
          </button>
        ))}
      </fieldset>
      <label className="feedback-field">
        <span>{t('feedback:feedbackTitle')}</span>
        <input
          value={form.title}
          maxLength={MAX_TITLE}
          required
          placeholder={t('feedback:titlePlaceholder')}
          onChange={(event) => setForm((current) => ({ ...current, title: event.target.value }))}
        />
        <small className="feedback-counter">{form.title.length}/{MAX_TITLE}</small>
      </label>
      <label className="feedback-field">
        <span>{t('feedback:feedbackDescription')}</span>
        <textarea
          value={form.description}
          minLength={MIN_DESCRIPTION}
          maxLength={MAX_DESCRIPTION}
          required
          rows={6}
          placeholder={t('feedback:descriptionPlaceholder')}
          onChange={(event) => setForm((current) => ({ ...current, description: event.target.value }))}
        />
        <small className="feedback-counter">{form.description.length}/{MAX_DESCRIPTION}</small>
      </label>
      <label className="feedback-field">
        <span>{t('feedback:contact')}</span>
        <input
          type="email"
          value={form.contact}
          maxLength={MAX_CONTACT}
          placeholder={t('feedback:contactPlaceholder')}
          onChange={(event) => setForm((current) => ({ ...current, contact: event.target.value }))}
        />
        <small>{t('feedback:contactHint')}</small>
      </label>
      <div className="feedback-attachments">
        <span>{t('feedback:uploadImages')}</span>
        <small>{t('feedback:uploadImagesTip')}</small>
        <div className="feedback-thumbs">
          <Thumbnails items={center.formAttachments} target="form" center={center} />
          <button
            type="button"
            className="feedback-add-image"
            aria-label={t('feedback:uploadImages')}
            disabled={center.formAttachments.length >= MAX_ATTACHMENTS || center.submitting}
            onClick={() => void center.attach('form')}
          >
            <Icon name="plus" size={18} />
          </button>
        </div>
      </div>
      <footer className="feedback-create-footer">
        <button type="button" className="secondary-button" onClick={center.cancelCreate}>
          {t('feedbackDesktop.cancel')}
        </button>
        <button type="submit" className="primary-button" disabled={center.submitting}>
          {center.submitting ? t('feedbackDesktop.submitting') : t('feedback:submitFeedback')}
        </button>
      </footer>
    </form>
  );
}

function Bubble({ mine, caption, time, language, children }: { mine: boolean; caption: string; time: string | null; language: string; children: ReactNode }) {
  return (
    <article className={`feedback-bubble feedback-bubble-${mine ? 'user' : 'admin'}`}>
      <header>
        {caption}
        {time ? (
          <>
            {' · '}
            <Time value={time} language={language} />
          </>
        ) : null}
      </header>
      {children}
    </article>
  );
}

function Thread({ center, ticket, language, locale }: { center: FeedbackCenterState; ticket: DesktopFeedback; language: string; locale: string }) {
  const { t } = useTranslation();
  const closed = ticket.status === 3;
  const caption = (message: DesktopFeedbackMessage) =>
    message.senderType === 'user' ? t('feedback:thread.you') : message.senderName || t('feedback:thread.admin');
  const canSend = !closed && !center.submitting && (center.replyText.trim() !== '' || center.replyAttachments.length > 0);
  const onSubmit = (event: FormEvent) => {
    event.preventDefault();
    void center.sendReply();
  };
  return (
    <div className="feedback-thread">
      <header className="feedback-thread-header">
        <div>
          <span className="feedback-ticket-kind">
            #{ticket.id} · {t(`feedback:types.${ticket.feedbackType}`)}
          </span>
          <h2>{ticket.title}</h2>
          <Time value={ticket.createdAt} language={language} />
        </div>
        <StatusBadge status={ticket.status} />
      </header>
      <div className="feedback-thread-scroll">
        <p className="feedback-thread-hint">{t('feedbackDesktop.threadHint')}</p>
        <Bubble mine caption={t('feedback:thread.you')} time={ticket.createdAt} language={language}>
          <p>{ticket.description}</p>
          <Tiles count={ticket.screenshotCount} feedbackId={ticket.id} locale={locale} onPreview={center.setPreview} />
        </Bubble>
        {center.thread.map((message) => (
          <Bubble key={message.id} mine={message.senderType === 'user'} caption={caption(message)} time={message.createdAt} language={language}>
            {message.content ? <p>{message.content}</p> : null}
            <Tiles count={message.imageCount} feedbackId={ticket.id} messageId={message.id} locale={locale} onPreview={center.setPreview} />
          </Bubble>
        ))}
        {center.thread.length === 0 && ticket.adminReply ? (
          <Bubble mine={false} caption={t('feedback:adminReply')} time={null} language={language}>
            <p>{ticket.adminReply}</p>
          </Bubble>
        ) : null}
        {center.threadHasMore ? (
          <button type="button" className="feedback-load-more" disabled={center.loadingMore} onClick={() => void center.loadMoreMessages()}>
            {center.loadingMore ? t('feedbackDesktop.loading') : t('record.loadMore')}
          </button>
        ) : null}
      </div>
      <footer className="feedback-thread-footer">
        {ticket.status === 0 ? (
          <button type="button" className="feedback-delete" disabled={center.deleting} onClick={() => void center.deleteTicket()}>
            <Icon name="trash" size={16} />
            {t('feedbackDesktop.delete')}
          </button>
        ) : null}
        {ticket.status === 2 ? <p className="feedback-thread-note">{t('feedback:thread.reopenHint')}</p> : null}
        {closed ? <p className="feedback-thread-note">{t('feedback:thread.closedHint')}</p> : null}
        <form className="feedback-reply" onSubmit={onSubmit}>
          {center.replyAttachments.length > 0 ? (
            <div className="feedback-thumbs">
              <Thumbnails items={center.replyAttachments} target="reply" center={center} />
            </div>
          ) : null}
          <div className="feedback-reply-row">
            <button
              type="button"
              className="icon-button"
              aria-label={t('feedback:uploadImages')}
              disabled={closed || center.submitting || center.replyAttachments.length >= MAX_ATTACHMENTS}
              onClick={() => void center.attach('reply')}
            >
              <Icon name="image" size={18} />
            </button>
            <textarea
              rows={2}
              maxLength={MAX_REPLY}
              disabled={closed}
              value={center.replyText}
              placeholder={closed ? t('feedback:thread.closedPlaceholder') : t('feedback:thread.inputPlaceholder')}
              aria-label={closed ? t('feedback:thread.closedPlaceholder') : t('feedback:thread.inputPlaceholder')}
              onChange={(event) => center.setReplyText(event.target.value)}
            />
            <button type="submit" className="feedback-send primary-button" aria-label={t('feedbackDesktop.send')} disabled={!canSend}>
              <Icon name="arrow" size={18} />
            </button>
          </div>
        </form>
      </footer>
    </div>
  );
}

function Pane({ center, language, locale }: { center: FeedbackCenterState; language: string; locale: string }) {
  const { t } = useTranslation();
  if (center.mode === 'create') return <CreateForm center={center} language={language} />;
  if (center.detailLoading) return <p className="feedback-loading">{t('feedbackDesktop.loading')}</p>;
  if (center.detail) return <Thread center={center} ticket={center.detail} language={language} locale={locale} />;
  if (center.paneError && center.selectedId !== null) {
    return (
      <div className="feedback-empty">
        <button type="button" className="secondary-button" onClick={center.retryOpen}>
          {t('feedbackDesktop.retry')}
        </button>
      </div>
    );
  }
  return (
    <div className="feedback-empty">
      <Icon name="messages" size={24} />
      <strong>{t('feedbackDesktop.selectTicket')}</strong>
      <p>{t('feedbackDesktop.selectHint')}</p>
    </div>
  );
}

function Preview({ url, onClose }: { url: string; onClose: () => void }) {
  const { t } = useTranslation();
  const ref = useRef<HTMLDivElement>(null);
  useDialogFocus(ref, onClose);
  return (
    <div
      className="feedback-preview"
      role="dialog"
      aria-modal="true"
      aria-label={t('feedback:screenshots')}
      ref={ref}
      onMouseDown={(event) => {
        if (event.target === event.currentTarget) onClose();
      }}
    >
      <img src={url} alt={t('feedback:screenshots')} />
      <button type="button" className="icon-button" aria-label={t('account.close')} onClick={onClose}>
        ×
      </button>
    </div>
  );
}

export default function FeedbackCenter(props: FeedbackCenterProps) {
  const { t } = useTranslation();
  const language = useCurrentLanguage();
  const center = useFeedbackCenter({ ...props, locale: language });
  return (
    <section className="feedback-center">
      <header className="feedback-center-header">
        <div>
          <span className="eyebrow">{t('feedbackDesktop.eyebrow').toLocaleUpperCase(language)}</span>
          <h1>{t('feedback:myFeedback')}</h1>
          <p>{t('feedbackDesktop.description')}</p>
        </div>
        <button type="button" className="primary-button" onClick={center.startCreate}>
          <Icon name="plus" size={16} />
          {t('feedback:submitFeedback')}
        </button>
      </header>
      <div className="feedback-body">
        <TicketList center={center} language={language} />
        <div className="feedback-detail">
          {center.paneError ? (
            <p className="feedback-error" role="alert">
              {showText(t, center.paneError)}
            </p>
          ) : null}
          <Pane center={center} language={language} locale={language} />
        </div>
      </div>
      {center.preview ? <Preview url={center.preview} onClose={() => center.setPreview('')} /> : null}
    </section>
  );
}
