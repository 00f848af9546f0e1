// A stand-in for the host's almanac, calendar-note and place-directory
// commands, layered over the scripted bridge: it answers them from state the
// test reads and changes through `window.__calendar`, and hands every other
// command to the bridge that the harness installs.

export interface CalendarService {
  favorites: { activityKey: string; dateKey: string; timestamp: number; type: number }[];
  recentQueries: { activityKey: string; timestamp: number; type: number }[];
  /** Notes on the service; a note belongs to the day its event date falls on locally. */
  notes: Record<string, unknown>[];
  /** Local date key → milliseconds the notes of that day take to arrive. */
  noteDelays: Record<string, number>;
  /** Milliseconds a favourite toggle takes. */
  toggleDelay: number;
  countries: { geonameid: number | null; iso: string; name: string }[];
  cities: Record<string, Record<string, unknown>[]>;
  calls: { cmd: string; args: Record<string, unknown> }[];
  /** The commands of `calls` whose answer has arrived (after its delay), in order. */
  answered: string[];
  /** Command name → the error text it fails with. */
  failures: Record<string, string>;
  /** Command name → the error text it fails with after doing its work, as a garbled reply would. */
  lateFailures: Record<string, string>;
}

/** Runs in the page before its own scripts: serialised by playwright, it may use nothing from outside. */
export function installCalendarService(): void {
  type Bridge = { invoke(cmd: string, args?: Record<string, unknown>, options?: unknown): Promise<unknown> };
  const service: CalendarService = { favorites: [], recentQueries: [], notes: [], noteDelays: {}, toggleDelay: 5, countries: [], cities: {}, calls: [], answered: [], failures: {}, lateFailures: {} };
  (window as unknown as { __calendar: typeof service }).__calendar = service;
  const after = <T,>(value: T, ms = 5) => new Promise<T>((resolve) => setTimeout(() => resolve(value), ms));
  const state = () => ({ favorites: service.favorites.map((item) => ({ ...item })), recentQueries: service.recentQueries.map((item) => ({ ...item })), version: 1 });
  const localKey = (iso: string) => {
    const date = new Date(iso);
    return `${date.getFullYear()}-${String(date.getMonth() + 1).padStart(2, '0')}-${String(date.getDate()).padStart(2, '0')}`;
  };
  let serial = 0;
  const answer = (cmd: string, args: Record<string, unknown>): Promise<unknown> | undefined => {
    switch (cmd) {
      case 'get_desktop_almanac_state':
        return after(state());
      case 'record_almanac_query': {
        const key = String(args.activityKey);
        const type = Number(args.type);
        service.recentQueries = [{ activityKey: key, timestamp: Date.now(), type }, ...service.recentQueries.filter((item) => !(item.activityKey === key && item.type === type))];
        return after(state());
      }
      case 'toggle_almanac_favorite': {
        const same = (item: { activityKey: string; dateKey: string; type: number }) => item.activityKey === args.activityKey && item.dateKey === args.dateKey && item.type === args.type;
        const had = service.favorites.some(same);
        service.favorites = had ? service.favorites.filter((item) => !same(item)) : [{ activityKey: String(args.activityKey), dateKey: String(args.dateKey), timestamp: 1000, type: Number(args.type) }, ...service.favorites];
        return after({ favorited: !had, state: state() }, service.toggleDelay);
      }
      case 'clear_almanac_favorites':
        service.favorites = [];
        return after(state());
      case 'list_calendar_notes': {
        const day = localKey(String(args.startAt));
        const notes = service.notes.filter((note) => localKey(String(note.eventDate)) === day);
        return after(notes, service.noteDelays[day] ?? 5);
      }
      case 'save_calendar_note': {
        const input = args.input as Record<string, unknown>;
        const uuid = typeof input.uuid === 'string' ? input.uuid : `note-${(serial += 1)}`;
        const note = { createdAt: null, updatedAt: null, ...input, uuid };
        const at = service.notes.findIndex((item) => item.uuid === uuid);
        if (at >= 0) service.notes[at] = note;
        else service.notes.unshift(note);
        return after({ uuid });
      }
      case 'delete_calendar_note':
        service.notes = service.notes.filter((note) => note.uuid !== args.uuid);
        return after(null);
      case 'list_region_countries':
        return after(service.countries);
      case 'list_region_cities':
        return after(service.cities[String(args.countryCode)] ?? []);
      case 'search_region_cities': {
        const query = String(args.query).toLowerCase();
        return after((service.cities[String(args.countryCode)] ?? []).filter((city) => String(city.name).toLowerCase().includes(query)));
      }
      default:
        return undefined;
    }
  };
  let inner: Bridge | undefined;
  const outer: Bridge = {
    invoke(cmd, args = {}, options) {
      const failure = service.failures[cmd];
      const late = service.lateFailures[cmd];
      let result = failure !== undefined ? new Promise((_, reject) => setTimeout(() => reject(failure), 5)) : answer(cmd, args);
      if (result && late !== undefined) result = result.then(() => Promise.reject(late));
      if (result) {
        service.calls.push({ cmd, args });
        return result.finally(() => service.answered.push(cmd));
      }
      return inner ? inner.invoke(cmd, args, options) : Promise.reject(`Command ${cmd} not found`);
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
