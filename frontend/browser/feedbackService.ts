// A stand-in for the host's feedback commands, layered over the scripted
// bridge: tickets, threads and pending uploads live in `window.__feedback`,
// which the test fills and reads; every other command goes to the bridge.

import type { DesktopFeedback, DesktopFeedbackMessage } from '../src/host/types';

export type SeedTicket = DesktopFeedback;
export type SeedMessage = DesktopFeedbackMessage;

export interface FeedbackService {
  tickets: SeedTicket[];
  threads: Record<number, SeedMessage[]>;
  /** Handles the host holds for picked screenshots. */
  pending: number[];
  calls: { cmd: string; args: Record<string, unknown> }[];
  /** How long a picked screenshot takes to come back, in milliseconds. */
  uploadDelay: number;
}

/** Runs in the page before its own scripts: serialised by playwright, it may use nothing from outside. */
export function installFeedbackService(): void {
  type Ticket = SeedTicket;
  type Message = SeedMessage;
  type Bridge = { invoke(cmd: string, args?: Record<string, unknown>, options?: unknown): Promise<unknown> };
  // A 1 by 1 PNG.
  const PNG = 'data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==';
  const service = {
    tickets: [] as Ticket[],
    threads: {} as Record<number, Message[]>,
    pending: [] as number[],
    calls: [] as { cmd: string; args: Record<string, unknown> }[],
    uploadDelay: 5,
  };
  (window as unknown as { __feedback: typeof service }).__feedback = service;
  let nextHandle = 0;
  let nextId = 500;
  const later = <T,>(value: T, wait = 5) => new Promise<T>((resolve) => setTimeout(() => resolve(value), wait));
  const refuse = (code: string) => new Promise((_, reject) => setTimeout(() => reject(code), 5));
  const now = () => new Date('2024-06-01T09:00:00.000Z').toISOString();
  const find = (id: unknown) => service.tickets.find((ticket) => ticket.id === id);
  const answer = (cmd: string, args: Record<string, unknown>): Promise<unknown> | undefined => {
    switch (cmd) {
      case 'list_feedback': {
        const input = args.input as { lastId?: number; limit?: number; status?: number; keyword?: string };
        const limit = input.limit ?? 20;
        const all = service.tickets
          .filter((ticket) => input.status === undefined || ticket.status === input.status)
          .filter((ticket) => !input.keyword || ticket.title.includes(input.keyword) || ticket.description.includes(input.keyword))
          .sort((a, b) => b.id - a.id);
        const after = input.lastId === undefined ? all : all.filter((ticket) => ticket.id < input.lastId!);
        const items = after.slice(0, limit);
        return later({ items, total: all.length, lastId: items.at(-1)?.id ?? null, hasMore: after.length > limit });
      }
      case 'get_feedback_detail':
        return find(args.id) ? later(find(args.id)) : refuse('FEEDBACK_DETAIL_FAILED');
      case 'list_feedback_messages': {
        const thread = service.threads[args.id as number] ?? [];
        const after = args.lastId === undefined ? thread : thread.filter((message) => message.id > (args.lastId as number));
        const items = after.slice(0, 30);
        return later({ items, lastId: items.at(-1)?.id ?? null, hasMore: after.length > 30 });
      }
      case 'upload_feedback_image': {
        nextHandle += 1;
        const handle = nextHandle;
        service.pending.push(handle);
        return later({ cancelled: false, handle, previewDataUrl: PNG }, service.uploadDelay);
      }
      case 'discard_feedback_upload':
        service.pending = service.pending.filter((handle) => handle !== args.handle);
        return later(null);
      case 'create_feedback': {
        const input = args.input as { feedbackType: Ticket['feedbackType']; title: string; description: string; contact?: string; uploadHandles: number[] };
        if (input.uploadHandles.some((handle) => !service.pending.includes(handle))) return refuse('FEEDBACK_UPLOAD_EXPIRED');
        service.pending = service.pending.filter((handle) => !input.uploadHandles.includes(handle));
        nextId += 1;
        const ticket: Ticket = {
          id: nextId,
          feedbackType: input.feedbackType,
          status: 0,
          title: input.title,
          description: input.description,
          contact: input.contact ?? null,
          adminReply: null,
          screenshotCount: input.uploadHandles.length,
          createdAt: now(),
          updatedAt: null,
        };
        service.tickets.push(ticket);
        return later(ticket);
      }
      case 'send_feedback_message': {
        const input = args.input as { content?: string; uploadHandles: number[] };
        const ticket = find(args.id);
        if (!ticket) return refuse('FEEDBACK_SEND_FAILED');
        service.pending = service.pending.filter((handle) => !input.uploadHandles.includes(handle));
        if (ticket.status === 2) ticket.status = 1;
        nextId += 1;
        const message: Message = { id: nextId, senderType: 'user', senderName: null, content: input.content ?? '', imageCount: input.uploadHandles.length, createdAt: now() };
        (service.threads[ticket.id] ??= []).push(message);
        return later(message);
      }
      case 'delete_feedback':
        service.tickets = service.tickets.filter((ticket) => ticket.id !== args.id);
        return later(null);
      case 'load_feedback_image':
        return later({ dataUrl: PNG, expired: false });
      default:
        return undefined;
    }
  };
  let inner: Bridge | undefined;
  const outer: Bridge = {
    invoke(cmd, args = {}, options) {
      if (cmd.includes('feedback')) service.calls.push({ cmd, args });
      return answer(cmd, args) ?? (inner ? inner.invoke(cmd, args, options) : Promise.reject(`Command ${cmd} not found`));
    },
  };
  Object.defineProperty(window, '__ZUVO_HOST__', {
    configurable: true,
    get: () => (inner ? outer : undefined),
    set: (value: Bridge) => {
      inner = value;
    },
  });
}
