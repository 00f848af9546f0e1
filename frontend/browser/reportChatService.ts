// A scripted host for the report chat: answers the four chat commands and
// the print command from a quota and message store that the test reads and
// changes through `window.__chat`. A command named in `held` waits until the
// test releases it, so a late reply arrives exactly when the test says.
import type { DesktopReportChatQuota } from '../src/host/types';

export interface ChatHost {
  quota: DesktopReportChatQuota;
  calls: { cmd: string; args: Record<string, unknown> }[];
  /** Command name → the error text it fails with. */
  failures: Record<string, string>;
  /** Commands whose answers wait for `release`. */
  held: string[];
  release(cmd: string): void;
}

/**
 * Runs in the page before its own scripts: serialised by playwright, it may
 * use nothing from outside. Starts with three free messages, one used; a
 * test sets another quota before it opens the chat.
 */
export function installChatHost(): void {
  const waiting: { cmd: string; go: () => void }[] = [];
  const host = {
    quota: {
      authorizedRemaining: 0,
      authorizedTotal: 0,
      balance: 30,
      basePrice: 3,
      creditSpent: null,
      freeLimit: 3,
      freeRemaining: 2,
      freeUsed: 1,
      hardCapRemaining: 50,
      memberLevel: 1,
      paidUsed: 0,
      resetAt: null,
    } as DesktopReportChatQuota,
    calls: [] as { cmd: string; args: Record<string, unknown> }[],
    failures: {} as Record<string, string>,
    held: [] as string[],
    release(cmd: string) {
      const at = waiting.findIndex((entry) => entry.cmd === cmd);
      if (at >= 0) waiting.splice(at, 1)[0]!.go();
    },
  };
  (window as unknown as { __chat: typeof host }).__chat = host;
  let nextMessageId = 100;
  const sessions = new Map<number, Record<string, unknown>>();

  const answer = (cmd: string, args: Record<string, unknown>): unknown => {
    const q = host.quota;
    switch (cmd) {
      case 'create_report_chat_session': {
        const input = args.input as { refId: number; refType: string; title: string };
        const session = { id: input.refId + 1000, refId: input.refId, refType: input.refType, title: input.title };
        sessions.set(session.id, session);
        return { quota: { ...q }, reused: false, session };
      }
      case 'list_report_chat_messages':
        return { items: [], session: sessions.get(Number(args.sessionId)) };
      case 'authorize_report_chat_quota':
        q.authorizedTotal += Number(args.count);
        q.authorizedRemaining += Number(args.count);
        return { ...q };
      case 'send_report_chat_message': {
        const input = args.input as { content: string };
        if (q.freeRemaining > 0) {
          q.freeRemaining -= 1;
          q.freeUsed += 1;
        } else {
          if (q.authorizedRemaining > 0) q.authorizedRemaining -= 1;
          q.paidUsed += 1;
          q.balance -= q.basePrice;
          q.creditSpent = (q.creditSpent ?? 0) + q.basePrice;
        }
        q.hardCapRemaining -= 1;
        const user = { content: input.content, createdAt: null, id: nextMessageId++, role: 'user' };
        const assistant = { content: `**Answer** to: ${input.content}`, createdAt: null, id: nextMessageId++, role: 'assistant' };
        return { assistantMessage: assistant, quota: { ...q }, userMessage: user };
      }
      case 'print_webview':
        return null;
      default:
        return undefined;
    }
  };

  const bridge = {
    invoke(cmd: string, args: Record<string, unknown> = {}): Promise<unknown> {
      host.calls.push({ cmd, args });
      return new Promise((resolve, reject) => {
        const go = () =>
          setTimeout(() => {
            const failure = host.failures[cmd];
            if (failure !== undefined) return reject(failure);
            const reply = answer(cmd, args);
            if (reply === undefined) return reject(`Command ${cmd} not found`);
            resolve(reply);
          }, 5);
        if (host.held.includes(cmd)) waiting.push({ cmd, go });
        else go();
      });
    },
  };
  (window as unknown as { __ZUVO_HOST__: typeof bridge }).__ZUVO_HOST__ = bridge;
}
