import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { releaseRemovedSubtrees } from './releaseRemoved';

// A small view: a section with a heading, a list of two items and a button.
function el(tag: string, ...children: (Node | string)[]): HTMLElement {
  const element = document.createElement(tag);
  element.append(...children);
  return element;
}
function view(): HTMLElement {
  return el('section', el('h2', 'Title'), el('ul', el('li', el('span', 'one')), el('li', 'two')), el('button', 'Go'));
}

// Mutation records arrive in a microtask; the release waits on a timer.
const settle = (ms: number) => vi.advanceTimersByTimeAsync(ms);

describe('releaseRemovedSubtrees', () => {
  let host: HTMLElement;
  let stop: () => void;

  beforeEach(() => {
    vi.useFakeTimers();
    host = document.createElement('div');
    document.body.appendChild(host);
    stop = releaseRemovedSubtrees(document.body, 1000);
  });
  afterEach(() => {
    stop();
    host.remove();
    vi.useRealTimers();
  });

  it('empties a removed subtree once the delay has passed, and not before', async () => {
    const removed = view();
    host.appendChild(removed);
    const deep = removed.querySelector('span')!;
    removed.remove();

    await settle(999);
    // Clean-ups of unmounted components may still read the subtree.
    expect(removed.querySelectorAll('*')).toHaveLength(6);
    await settle(1);
    expect(removed.childNodes).toHaveLength(0);
    // Every level is taken apart, not only the top one.
    expect(deep.parentNode).toBeNull();
    expect(deep.firstChild).toBeNull();
  });

  it('leaves alone a node that was moved, and subtrees still in the page', async () => {
    const moved = view();
    const staying = view();
    host.append(moved, staying);
    const other = document.createElement('div');
    document.body.appendChild(other);
    other.appendChild(moved); // removed from host, inserted again

    await settle(2000);
    expect(moved.isConnected).toBe(true);
    expect(moved.querySelectorAll('*')).toHaveLength(6);
    expect(staying.querySelectorAll('*')).toHaveLength(6);
    other.remove();
  });

  it('gives each removal its own delay', async () => {
    const first = view();
    const second = view();
    host.append(first, second);
    first.remove();
    await settle(600);
    second.remove();
    await settle(400);
    expect(first.childNodes).toHaveLength(0);
    expect(second.querySelectorAll('*')).toHaveLength(6);
    await settle(600);
    expect(second.childNodes).toHaveLength(0);
  });

  // A keyed reorder removes a node and inserts it again; the second counts from its last removal.
  it.each([
    ['the moved node itself', (section: HTMLElement) => section.querySelector('ul')!.lastElementChild!],
    ['the subtree around it', (section: HTMLElement) => section],
  ])('keeps a moved node whole for a second after %s is removed for good', async (_case, leaving) => {
    const section = view();
    host.appendChild(section);
    const list = section.querySelector('ul')!;
    const first = list.firstElementChild as HTMLElement;
    list.appendChild(first); // moved to the end
    await settle(850);
    leaving(section).remove();
    await settle(150);
    expect(first.querySelectorAll('*')).toHaveLength(1);
    expect(first.textContent).toBe('one');
    await settle(849);
    expect(first.textContent).toBe('one');
    await settle(1);
    expect(first.childNodes).toHaveLength(0);
  });

  it('empties nothing once stopped', async () => {
    const removed = view();
    host.appendChild(removed);
    removed.remove();
    await settle(10);
    stop();
    await settle(2000);
    expect(removed.querySelectorAll('*')).toHaveLength(6);
  });
});
