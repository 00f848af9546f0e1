// Keys the page reads by what they are, not by the name a web view gives them:
// WebKitGTK on X11 reports Shift+Tab (ISO_Left_Tab) with the key name
// "Unidentified", keeping only its code and key code.

type KeyFields = Pick<KeyboardEvent, 'key' | 'code' | 'keyCode'>;

/** Whether the key is Tab, with or without Shift, however the web view names it. */
export function isTabKey(event: KeyFields): boolean {
  return event.key === 'Tab' || event.code === 'Tab' || event.keyCode === 9;
}
