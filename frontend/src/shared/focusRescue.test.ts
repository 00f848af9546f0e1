import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installFocusRescue } from './focusRescue';

let root: HTMLElement;
let stop: () => void;
const frame = () => new Promise((resolve) => requestAnimationFrame(resolve));

beforeEach(() => {
  // The page is laid out: every control has a box.
  vi.spyOn(HTMLElement.prototype, 'getClientRects').mockReturnValue([{}] as unknown as DOMRectList);
  root = document.body.appendChild(document.createElement('div'));
  const part = (tag: string, ids: string[]) => {
    const element = root.appendChild(document.createElement(tag));
    for (const id of ids) element.appendChild(Object.assign(document.createElement('button'), { id, textContent: id }));
    return element;
  };
  part('header', ['title']);
  part('section', ['save', 'other', 'next']).lastElementChild?.setAttribute('data-focus-next', '');
  stop = installFocusRescue(root);
});
afterEach(() => {
  stop();
  root.remove();
  vi.restoreAllMocks();
});

const byId = (id: string) => root.querySelector<HTMLElement>(`#${id}`)!;

describe('installFocusRescue', () => {
  it('moves the focus of a removed control to the marked action of its part', async () => {
    byId('save').focus();
    byId('save').remove();
    await frame();
    await frame();
    expect(document.activeElement).toBe(byId('next'));
  });

  it('waits while the marked action is disabled', async () => {
    (byId('next') as HTMLButtonElement).disabled = true;
    byId('save').focus();
    byId('save').remove();
    await frame();
    await frame();
    expect(document.activeElement).toBe(document.body);
    (byId('next') as HTMLButtonElement).disabled = false;
    await frame();
    await frame();
    expect(document.activeElement).toBe(byId('next'));
  });

  it('gives the focus back to a control disabled while it works, once it is enabled', async () => {
    const save = byId('save') as HTMLButtonElement;
    save.focus();
    // The web view drops the focus of a control as it is disabled.
    save.blur();
    save.disabled = true;
    await frame();
    await frame();
    expect(document.activeElement).toBe(document.body);
    save.disabled = false;
    await frame();
    await frame();
    expect(document.activeElement).toBe(save);
  });

  it('leaves the focus alone after a pointer press, and while a control has it', async () => {
    byId('save').focus();
    byId('title').remove();
    await frame();
    expect(document.activeElement).toBe(byId('save'));
    document.dispatchEvent(new Event('pointerdown'));
    byId('save').remove();
    await frame();
    await frame();
    expect(document.activeElement).toBe(document.body);
  });
});
