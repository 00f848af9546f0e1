// What the workspace hands its tabs: the loaded profile and its replacement,
// the banner and the error-text rule, and the frame's callbacks.
import type { RuntimeInfo } from '../host/types';
import type { SupportedLanguage } from '../i18n/languages';
import type { AccountProfile, ProfileFormValues } from './accountModel';

export interface AccountTabProps {
  profile: AccountProfile;
  language: SupportedLanguage;
  /** Replaces the loaded profile and resets the profile form from it. */
  replaceProfile: (profile: AccountProfile) => void;
  setBanner: (text: string) => void;
  /** The error-text rule; a lost session also tells the frame. */
  failureText: (failure: unknown, fallbackKey: string) => string;
  /** An empty value reads "not set". */
  dateText: (value: string | null) => string;
  runtime: RuntimeInfo;
  onNotify: (text: string) => void;
  onSignOut: () => void;
}

export interface OverviewTabProps extends AccountTabProps {
  form: ProfileFormValues;
  setForm: (next: ProfileFormValues) => void;
  avatar: string | null;
  setAvatar: (dataUrl: string) => void;
  onAccountChanged: () => void;
}

/** A wrapper's answer; nothing means the page runs outside the host. */
export function hostAnswer<T>(value: T | undefined, hostRequiredText: string): T {
  if (value === undefined) throw new Error(hostRequiredText);
  return value;
}
