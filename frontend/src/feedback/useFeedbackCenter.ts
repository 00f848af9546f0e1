// The feedback center's state and its calls to the host. Two running numbers,
// one for ticket-list loads and one for ticket openings, make late replies
// harmless: only the latest request of each kind may change the view.
import { useCallback, useEffect, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import {
  createFeedback,
  deleteFeedback,
  discardFeedbackUpload,
  getFeedbackDetail,
  listFeedback,
  listFeedbackMessages,
  sendFeedbackMessage,
  uploadFeedbackImage,
} from '../host/commands';
import { matchesErrorCode } from '../host/invoke';
import { textKey, type ShownText } from '../shared/shownText';
import type { DesktopFeedback, DesktopFeedbackMessage, FeedbackListInput } from '../host/types';
import {
  afterSent,
  appendNew,
  feedbackFailureText,
  formProblem,
  MAX_ATTACHMENTS,
  reopened,
  reopenInList,
  TICKET_PAGE_SIZE,
  type Attachment,
  type NewTicketForm,
  type StatusFilter,
} from './feedbackModel';

const HOST_REQUIRED = textKey('feedbackDesktop.hostRequired');

export interface FeedbackCenterOptions {
  initialFeedbackId?: number;
  onNotify: (text: string) => void;
  onSessionExpired: () => void;
  hasSession: boolean;
  locale: string;
}

export type AttachTarget = 'form' | 'reply';

const EMPTY_FORM: NewTicketForm = { feedbackType: 'bug', title: '', description: '', contact: '' };

export function useFeedbackCenter(options: FeedbackCenterOptions) {
  const { t } = useTranslation();
  const { locale, hasSession, initialFeedbackId } = options;
  const callbacks = useRef(options);
  useEffect(() => {
    callbacks.current = options;
  });

  const [tickets, setTickets] = useState<DesktopFeedback[]>([]);
  const [ticketCursor, setTicketCursor] = useState<number | null>(null);
  const [ticketHasMore, setTicketHasMore] = useState(false);
  const [selectedId, setSelectedId] = useState<number | null>(initialFeedbackId ?? null);
  const [detail, setDetail] = useState<DesktopFeedback | null>(null);
  const [thread, setThread] = useState<DesktopFeedbackMessage[]>([]);
  const [threadCursor, setThreadCursor] = useState<number | null>(null);
  const [threadHasMore, setThreadHasMore] = useState(false);
  const [mode, setMode] = useState<'list' | 'create'>('list');
  const [statusFilter, setStatusFilter] = useState<StatusFilter>('all');
  const [searchText, setSearchText] = useState('');
  const [keyword, setKeyword] = useState('');
  const [form, setForm] = useState<NewTicketForm>(EMPTY_FORM);
  const [formAttachments, setFormAttachments] = useState<Attachment[]>([]);
  const [replyAttachments, setReplyAttachments] = useState<Attachment[]>([]);
  const [replyText, setReplyText] = useState('');
  const [preview, setPreview] = useState('');
  const [listLoading, setListLoading] = useState(false);
  const [loadingMore, setLoadingMore] = useState(false);
  const [detailLoading, setDetailLoading] = useState(false);
  const [submitting, setSubmitting] = useState(false);
  const [deleting, setDeleting] = useState(false);
  const [listError, setListError] = useState<ShownText>('');
  const [paneError, setPaneError] = useState<ShownText>('');

  const listRequest = useRef(0);
  const openRequest = useRef(0);
  const selectedRef = useRef(selectedId);
  useEffect(() => {
    selectedRef.current = selectedId;
  }, [selectedId]);
  // The first page picks the first ticket only until a ticket is deleted.
  const mayAutoSelect = useRef(initialFeedbackId === undefined);
  const submittingRef = useRef(false);
  const deletingRef = useRef(false);

  // The lines are kept as keys and drawn in the language shown; a service's own words stay as they came.
  const failure = useCallback(
    (error: unknown, fallbackKey: string): ShownText =>
      feedbackFailureText<ShownText>(
        error,
        textKey(fallbackKey),
        { sessionExpired: textKey('record.sessionExpired'), sessionChanged: textKey('record.sessionChanged') },
        () => callbacks.current.onSessionExpired(),
      ),
    [],
  );

  const loadTickets = useCallback(
    async (further: boolean, cursor: number | null) => {
      const number = ++listRequest.current;
      if (further) setLoadingMore(true);
      else setListLoading(true);
      setListError('');
      const input: FeedbackListInput = { limit: TICKET_PAGE_SIZE };
      if (keyword) input.keyword = keyword;
      if (further && cursor !== null) input.lastId = cursor;
      if (statusFilter !== 'all') input.status = statusFilter;
      try {
        const page = await listFeedback({ input, locale });
        if (number !== listRequest.current) return;
        if (!page) {
          setListError(HOST_REQUIRED);
          return;
        }
        setTickets((current) => (further ? appendNew(current, page.items) : page.items));
        setTicketCursor(page.lastId ?? null);
        setTicketHasMore(page.hasMore);
        const first = page.items[0];
        if (!further && mayAutoSelect.current && selectedRef.current === null && first) {
          mayAutoSelect.current = false;
          setSelectedId(first.id);
        }
      } catch (error) {
        if (number === listRequest.current) setListError(failure(error, 'feedbackDesktop.listFailed'));
      } finally {
        if (number === listRequest.current) {
          setListLoading(false);
          setLoadingMore(false);
        }
      }
    },
    [keyword, statusFilter, locale, failure],
  );

  const reloadTickets = useCallback(() => void loadTickets(false, null), [loadTickets]);

  useEffect(() => {
    if (!hasSession) return undefined;
    let live = true;
    void Promise.resolve().then(() => {
      if (live) void loadTickets(false, null);
    });
    return () => {
      live = false;
      listRequest.current += 1;
    };
  }, [hasSession, loadTickets]);

  const openTicket = useCallback(
    async (id: number) => {
      const number = ++openRequest.current;
      setDetailLoading(true);
      setPaneError('');
      setDetail(null);
      setThread([]);
      setThreadCursor(null);
      setThreadHasMore(false);
      try {
        const [ticket, page] = await Promise.all([getFeedbackDetail({ id, locale }), listFeedbackMessages({ id, locale })]);
        if (number !== openRequest.current) return;
        if (!ticket || !page) {
          setPaneError(HOST_REQUIRED);
          return;
        }
        setDetail(ticket);
        setThread(page.items);
        setThreadCursor(page.lastId ?? null);
        setThreadHasMore(page.hasMore);
      } catch (error) {
        if (number === openRequest.current) setPaneError(failure(error, 'feedbackDesktop.detailFailed'));
      } finally {
        if (number === openRequest.current) setDetailLoading(false);
      }
    },
    [locale, failure],
  );

  useEffect(() => {
    if (!hasSession || mode !== 'list' || selectedId === null) return undefined;
    let live = true;
    void Promise.resolve().then(() => {
      if (live) void openTicket(selectedId);
    });
    return () => {
      live = false;
      openRequest.current += 1;
    };
  }, [hasSession, mode, selectedId, openTicket]);

  const loadMoreTickets = () => {
    if (ticketHasMore && !loadingMore) void loadTickets(true, ticketCursor);
  };

  const loadMoreMessages = async () => {
    if (!detail || !threadHasMore || loadingMore || detailLoading) return;
    const id = detail.id;
    const number = openRequest.current;
    setLoadingMore(true);
    try {
      const page = await listFeedbackMessages({ id, lastId: threadCursor, locale });
      if (number !== openRequest.current || selectedRef.current !== id) return;
      if (!page) {
        setPaneError(HOST_REQUIRED);
        return;
      }
      setThread((current) => appendNew(current, page.items));
      setThreadCursor(page.lastId ?? null);
      setThreadHasMore(page.hasMore);
    } catch (error) {
      if (number === openRequest.current) setPaneError(failure(error, 'feedbackDesktop.detailFailed'));
    } finally {
      setLoadingMore(false);
    }
  };

  // The lists as last set, read when an upload that ran meanwhile comes back.
  const attachments = useRef<Record<AttachTarget, Attachment[]>>({ form: [], reply: [] });
  const setAttachments = (target: AttachTarget, next: Attachment[]) => {
    attachments.current = { ...attachments.current, [target]: next };
    (target === 'form' ? setFormAttachments : setReplyAttachments)(next);
  };
  const discard = (handle: number) => {
    discardFeedbackUpload({ handle }).catch(() => undefined);
  };
  const limitReached = () => setPaneError(textKey('feedback:maxImagesReached', { max: MAX_ATTACHMENTS, count: MAX_ATTACHMENTS }));

  const attach = async (target: AttachTarget) => {
    if (attachments.current[target].length >= MAX_ATTACHMENTS) {
      limitReached();
      return;
    }
    try {
      const reply = await uploadFeedbackImage({ locale });
      if (!reply || reply.handle === null || !reply.previewDataUrl) return;
      const list = attachments.current[target];
      // Two picks that ran side by side may have filled the list meanwhile.
      if (list.length >= MAX_ATTACHMENTS) {
        discard(reply.handle);
        limitReached();
        return;
      }
      setAttachments(target, [...list, { handle: reply.handle, preview: reply.previewDataUrl }]);
    } catch (error) {
      setPaneError(failure(error, 'feedbackDesktop.uploadFailed'));
    }
  };

  const removeAttachment = (target: AttachTarget, handle: number) => {
    setAttachments(
      target,
      attachments.current[target].filter((item) => item.handle !== handle),
    );
    discard(handle);
  };

  const startCreate = () => {
    setMode('create');
    setPaneError('');
  };

  const cancelCreate = () => {
    for (const item of attachments.current.form) discard(item.handle);
    setAttachments('form', []);
    setMode('list');
  };

  const selectTicket = (id: number) => {
    setSelectedId(id);
    setMode('list');
  };

  const submitTicket = async () => {
    if (submittingRef.current) return;
    const problem = formProblem(form);
    if (problem) {
      setPaneError(textKey(problem));
      return;
    }
    submittingRef.current = true;
    setSubmitting(true);
    setPaneError('');
    const contact = form.contact.trim();
    try {
      const ticket = await createFeedback({
        input: {
          feedbackType: form.feedbackType,
          title: form.title.trim(),
          description: form.description.trim(),
          ...(contact ? { contact } : {}),
          uploadHandles: formAttachments.map((item) => item.handle),
        },
        locale,
      });
      if (!ticket) {
        setPaneError(HOST_REQUIRED);
        return;
      }
      setForm((current) => ({ ...current, title: '', description: '', contact: '' }));
      setAttachments('form', []);
      setMode('list');
      setSelectedId(ticket.id);
      callbacks.current.onNotify(t('feedback:submitSuccess'));
      reloadTickets();
    } catch (error) {
      setPaneError(failure(error, 'feedback:submitFailed'));
      // The service may have filed it before its answer went wrong.
      if (matchesErrorCode(error, 'FEEDBACK_INVALID_RESPONSE')) reloadTickets();
    } finally {
      submittingRef.current = false;
      setSubmitting(false);
    }
  };

  const sendReply = async () => {
    const content = replyText.trim();
    if (!detail || detail.status === 3 || submittingRef.current || (!content && replyAttachments.length === 0)) return;
    const ticketId = detail.id;
    submittingRef.current = true;
    setSubmitting(true);
    setPaneError('');
    try {
      const message = await sendFeedbackMessage({
        id: ticketId,
        input: { ...(content ? { content } : {}), uploadHandles: replyAttachments.map((item) => item.handle) },
        locale,
      });
      if (!message) {
        setPaneError(HOST_REQUIRED);
        return;
      }
      setReplyText('');
      setAttachments('reply', []);
      const next = afterSent(thread, threadCursor, threadHasMore, message);
      setThread(next.thread);
      setThreadCursor(next.cursor);
      setDetail((current) => (current && current.id === ticketId ? reopened(current) : current));
      setTickets((current) => reopenInList(current, ticketId));
      callbacks.current.onNotify(t('feedbackDesktop.sent'));
    } catch (error) {
      const text = failure(error, 'feedback:thread.sendFailed');
      // The service may have taken the message: read the thread again.
      if (matchesErrorCode(error, 'FEEDBACK_INVALID_RESPONSE') && selectedRef.current === ticketId) await openTicket(ticketId);
      setPaneError(text);
    } finally {
      submittingRef.current = false;
      setSubmitting(false);
    }
  };

  const deleteTicket = async () => {
    if (!detail || detail.status !== 0 || deletingRef.current) return;
    if (!window.confirm(t('feedback:confirmDeleteMessage'))) return;
    const id = detail.id;
    deletingRef.current = true;
    setDeleting(true);
    setPaneError('');
    try {
      await deleteFeedback({ id, locale });
      setTickets((current) => current.filter((ticket) => ticket.id !== id));
      mayAutoSelect.current = false;
      setSelectedId(null);
      setDetail(null);
      setThread([]);
      callbacks.current.onNotify(t('feedback:deleteSuccess'));
      reloadTickets();
    } catch (error) {
      setPaneError(failure(error, 'feedback:deleteFailed'));
    } finally {
      deletingRef.current = false;
      setDeleting(false);
    }
  };

  const submitSearch = () => setKeyword(searchText.trim());

  return {
    tickets,
    ticketHasMore,
    selectedId,
    detail,
    thread,
    threadHasMore,
    mode,
    statusFilter,
    setStatusFilter,
    searchText,
    setSearchText,
    submitSearch,
    form,
    setForm,
    formAttachments,
    replyAttachments,
    replyText,
    setReplyText,
    preview,
    setPreview,
    listLoading,
    loadingMore,
    detailLoading,
    submitting,
    deleting,
    listError,
    paneError,
    reloadTickets,
    loadMoreTickets,
    loadMoreMessages,
    retryOpen: () => {
      if (selectedId !== null) void openTicket(selectedId);
    },
    attach,
    removeAttachment,
    startCreate,
    cancelCreate,
    selectTicket,
    submitTicket,
    sendReply,
    deleteTicket,
  };
}

export type FeedbackCenterState = ReturnType<typeof useFeedbackCenter>;
