import { act, useState } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { TabList } from './TabList';
import { useRovingFocus } from './useRovingFocus';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

function Group({ pressed }: { pressed?: number }) {
  const [group, keys] = useRovingFocus('button', '[aria-pressed="true"]');
  return (
    <div ref={group} {...keys}>
      {[0, 1, 2, 3].map((index) => (
        <button key={index} type="button" aria-pressed={index === pressed}>
          {index}
        </button>
      ))}
    </div>
  );
}

function Tabs({ nav = false }: { nav?: boolean }) {
  const [chosen, choose] = useState(1);
  return (
    <>
      <TabList nav={nav} aria-label="Sections">
        {['a', 'b', 'c'].map((name, index) => (
          <button
            key={name}
            type="button"
            role={nav ? undefined : 'tab'}
            aria-selected={nav ? undefined : index === chosen}
            aria-current={nav && index === chosen ? 'page' : undefined}
            disabled={name === 'c' && nav}
            onClick={() => choose(index)}
          >
            {name}
          </button>
        ))}
      </TabList>
      <p>{chosen}</p>
    </>
  );
}

let host: HTMLElement;
let root: Root;
const buttons = () => [...host.querySelectorAll('button')];
const stops = () => buttons().map((button) => button.tabIndex);
const press = (key: string) =>
  act(() => {
    document.activeElement?.dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true }));
  });

beforeEach(() => {
  host = document.body.appendChild(document.createElement('div'));
  root = createRoot(host);
});
afterEach(() => {
  act(() => root.unmount());
  host.remove();
});

describe('useRovingFocus', () => {
  it('gives the one Tab stop to the current control, else the first', async () => {
    act(() => root.render(<Group />));
    expect(stops()).toEqual([0, -1, -1, -1]);
    // A control made current between the owner's renders: the stop follows it.
    await act(async () => buttons()[2]?.setAttribute('aria-pressed', 'true'));
    expect(stops()).toEqual([-1, -1, 0, -1]);
  });

  it('moves the focus and the Tab stop together with End and Home', () => {
    act(() => root.render(<Group pressed={1} />));
    act(() => buttons()[1]?.focus());
    press('End');
    expect(document.activeElement).toBe(buttons()[3]);
    expect(stops()).toEqual([-1, -1, -1, 0]);
    press('Home');
    expect(document.activeElement).toBe(buttons()[0]);
    expect(stops()).toEqual([0, -1, -1, -1]);
  });

  it('leaves the keys with a modifier alone', () => {
    act(() => root.render(<Group />));
    act(() => buttons()[0]?.focus());
    act(() => {
      buttons()[0]?.dispatchEvent(new KeyboardEvent('keydown', { key: 'End', shiftKey: true, bubbles: true }));
    });
    expect(document.activeElement).toBe(buttons()[0]);
    expect(stops()).toEqual([0, -1, -1, -1]);
  });
});

describe('TabList', () => {
  it('is one Tab stop on the chosen tab, and Home and End choose the tab they reach', () => {
    act(() => root.render(<Tabs />));
    expect(buttons().map((button) => button.tabIndex)).toEqual([-1, 0, -1]);
    act(() => buttons()[1]?.focus());
    press('End');
    expect(document.activeElement).toBe(buttons()[2]);
    expect(host.querySelector('p')?.textContent).toBe('2');
    expect(buttons().map((button) => button.getAttribute('aria-selected'))).toEqual(['false', 'false', 'true']);
    press('Home');
    expect(host.querySelector('p')?.textContent).toBe('0');
    expect(buttons().map((button) => button.tabIndex)).toEqual([0, -1, -1]);
  });

  it('walks a nav of section buttons by aria-current, past a disabled one', () => {
    act(() => root.render(<Tabs nav />));
    expect(host.querySelector('nav')?.getAttribute('role')).toBeNull();
    expect(buttons().map((button) => button.tabIndex)).toEqual([-1, 0, -1]);
    act(() => buttons()[1]?.focus());
    press('End');
    expect(document.activeElement).toBe(buttons()[1]);
    press('Home');
    expect(document.activeElement).toBe(buttons()[0]);
    expect(buttons()[0]?.getAttribute('aria-current')).toBe('page');
  });
});
