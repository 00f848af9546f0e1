// A scripted stand-in for the desktop host's bridge, installed in the page
// before its own scripts: answers the frame's commands from a scenario that
// a test can also change later through `window.__bridge`.

export interface BridgeRecord {
  id: string;
  name: string;
  gender?: string;
  category?: string;
  bazi?: string;
  birthTime?: string | null;
  birthTimezone?: string;
  birthLocation?: string;
  isDefault?: boolean;
  serverId?: number | null;
  isUnknownTime?: boolean;
  tags?: string[];
  updatedAt?: string | null;
}

export interface BridgeScenario {
  signedIn: boolean;
  records: BridgeRecord[];
  profile?: Record<string, unknown> | null;
  unread?: number;
  apiHealth?: { reachable: boolean; statusCode: number | null; latencyMs: number };
  /** Command name → the error text it fails with. */
  failures?: Record<string, string>;
  /** Prediction notes on the service, any chart; newest first. */
  notes?: Record<string, unknown>[];
}

export interface BridgeCall {
  cmd: string;
  args: Record<string, unknown>;
}

/** Runs in the page: serialised by playwright, so it may use nothing from outside. */
export function installBridge(scenario: BridgeScenario): void {
  const state = { ...scenario, calls: [] as { cmd: string; args: Record<string, unknown> }[] };
  (window as unknown as { __bridge: typeof state }).__bridge = state;
  const later = <T,>(value: T) => new Promise<T>((resolve) => setTimeout(() => resolve(value), 5));
  const full = (record: BridgeRecord) => ({
    bazi: record.bazi ?? '',
    birthLatitude: null,
    birthLocation: record.birthLocation ?? '',
    birthLongitude: null,
    birthTime: record.birthTime === undefined ? '1990-05-01T02:30:00.000Z' : record.birthTime,
    birthTimezone: record.birthTimezone ?? 'Asia/Shanghai',
    category: record.category ?? 'default',
    gender: record.gender ?? 'male',
    id: record.id,
    isDefault: record.isDefault ?? false,
    isDST: false,
    isSolarTime: false,
    isSouth: false,
    isUnknownTime: record.isUnknownTime ?? false,
    name: record.name,
    note: null,
    serverId: record.serverId ?? null,
    solarTime: null,
    tags: record.tags ?? [],
    updatedAt: record.updatedAt ?? null,
  });
  const bridge = {
    invoke(cmd: string, args: Record<string, unknown> = {}): Promise<unknown> {
      state.calls.push({ cmd, args });
      const failure = state.failures?.[cmd];
      if (failure !== undefined) return new Promise((_, reject) => setTimeout(() => reject(failure), 5));
      switch (cmd) {
        case 'runtime_info':
          return later({ apiOrigin: 'http://127.0.0.1:9', distributionChannel: 'direct-international', name: 'Tevrando', platform: 'macos', version: '1.0.2' });
        case 'ensure_session':
          return later({ expiresAtUnixSeconds: null, refreshDeferred: false, refreshed: false, signedIn: state.signedIn });
        case 'get_account_profile':
          return state.signedIn ? later(state.profile ?? null) : Promise.reject('AUTH_REQUIRED');
        case 'list_bazi_records': {
          if (!state.signedIn) return Promise.reject('AUTH_REQUIRED');
          const needle = String(args.searchQuery ?? '').trim();
          const category = String(args.category ?? 'default');
          const matching = state.records.filter(
            (record) => (needle === '' || record.name.includes(needle)) && (category === 'default' || record.category === category),
          );
          const limit = Number(args.limit ?? 20);
          const page = Number(args.page ?? 1);
          const items = matching.slice((page - 1) * limit, page * limit).map(full);
          return later({ items, limit, page, total: matching.length, totalPages: Math.ceil(matching.length / limit) });
        }
        case 'save_bazi_record': {
          const input = args.input as Record<string, unknown>;
          const record: BridgeRecord = {
            id: String(input.id),
            name: String(input.name),
            gender: String(input.gender),
            category: String(input.category),
            birthTime: String(input.birthTime),
            birthTimezone: String(input.birthTimezone),
            birthLocation: String(input.birthLocation),
            updatedAt: new Date().toISOString(),
          };
          const at = state.records.findIndex((old) => old.id === record.id);
          if (at >= 0) state.records[at] = record;
          else state.records.unshift(record);
          return later({ id: record.id });
        }
        case 'delete_bazi_record':
          state.records = state.records.filter((record) => record.id !== args.id);
          return later(null);
        case 'list_bazi_prediction_notes': {
          const items = (state.notes ?? []).filter((note) => note.baziId === args.baziId);
          return later({ hasMore: false, items, lastId: null, limit: 20, total: items.length });
        }
        case 'create_bazi_prediction_note': {
          const notes = (state.notes ??= []);
          const note = { createdAt: null, updatedAt: null, dayun: null, liunian: null, liuyue: null, liuri: null, feedbackContent: null, feedbackJudgment: null, ...(args.input as Record<string, unknown>), id: 1000 + notes.length };
          notes.unshift(note);
          return later(note);
        }
        case 'check_api_health':
          return later(state.apiHealth ?? { reachable: true, statusCode: 200, latencyMs: 12 });
        case 'get_notification_unread_counts':
          return later({ total: state.unread ?? 0, byCategory: {} });
        case 'sign_out':
          state.signedIn = false;
          return later(null);
        case 'print_webview':
          // The browser's own print stands in for the host's print dialog.
          window.print();
          return later(null);
        case 'save_png_export': {
          // A download stands in for the host's save dialog.
          const input = args.input as { pngBase64: string; suggestedName: string };
          const bytes = Uint8Array.from(atob(input.pngBase64), (c) => c.charCodeAt(0));
          const link = document.createElement('a');
          link.href = URL.createObjectURL(new Blob([bytes], { type: 'image/png' }));
          link.download = input.suggestedName;
          link.click();
          return later({ bytesWritten: bytes.length, cancelled: false, fileName: input.suggestedName });
        }
        case 'get_desktop_preferences':
        case 'set_desktop_bazi_preferences':
        case 'set_desktop_bazi_inspector_preferences':
          // No stored preferences: the page keeps its defaults.
          return later(null);
        default:
          return Promise.reject(`Command ${cmd} not found`);
      }
    },
  };
  (window as unknown as { __ZUVO_HOST__: typeof bridge }).__ZUVO_HOST__ = bridge;
}
