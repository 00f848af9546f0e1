// The overview tab: the header card with avatar and balances, and the
// profile form with its checks, the birthday-change limit and the save.
import { useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { RegionPickerDialog } from '../calendar/RegionPickerDialog';
import { getDesktopPreferences, recordDesktopProfileBirthdayMutation, updateAccountAvatar, updateAccountProfile } from '../host/commands';
import { Icon } from '../shared/Icon';
import {
  balanceOf,
  checkProfileForm,
  contactLine,
  displayName,
  formatAmount,
  initialOf,
  locationLabel,
  memberLevelKey,
  pickerLabel,
  profileFormValues,
  readProfile,
  sameFormValues,
  todayKey,
  withPickedPlace,
  type ProfileFormValues,
} from './accountModel';
import { hostAnswer, type OverviewTabProps } from './accountShared';

export const BIRTHDAY_CHANGES_PER_DAY = 3;

export function OverviewTab(props: OverviewTabProps) {
  const { t } = useTranslation();
  const { profile, form, language } = props;
  const [saving, setSaving] = useState(false);
  const [avatarBusy, setAvatarBusy] = useState(false);
  const [pickerOpen, setPickerOpen] = useState(false);
  const longitudeInput = useRef<HTMLInputElement>(null);
  const latitudeInput = useRef<HTMLInputElement>(null);
  const loaded = profileFormValues(profile);
  const changed = !sameFormValues(form, loaded);
  const name = displayName(profile);
  const amount = (value: number) => formatAmount(value, language);

  const edit = (patch: Partial<ProfileFormValues>) => {
    props.setBanner('');
    props.setForm({ ...form, ...patch });
  };

  const save = async () => {
    if (saving) return;
    // Text the number field cannot read (such as "1e") reaches the form as an
    // empty value, which would pass as 0: it is checked as the unreadable text it is.
    const unreadable = (input: HTMLInputElement | null) => input?.validity.badInput === true;
    const checked = checkProfileForm({
      ...form,
      longitude: unreadable(longitudeInput.current) ? 'NaN' : form.longitude,
      latitude: unreadable(latitudeInput.current) ? 'NaN' : form.latitude,
    });
    if (!checked.ok) {
      props.setBanner(t(`account.validation.${checked.rule}`));
      return;
    }
    const birthdayChanged = form.birthLocal !== loaded.birthLocal;
    const today = todayKey();
    setSaving(true);
    try {
      if (birthdayChanged) {
        const preferences = await getDesktopPreferences();
        if (preferences.profileBirthdayMutationDate === today && preferences.profileBirthdayMutationCount >= BIRTHDAY_CHANGES_PER_DAY) {
          props.setBanner(t('common:profile.birthdayModifyLimitMessage'));
          return;
        }
      }
      const answer = readProfile(
        hostAnswer(await updateAccountProfile({ input: { ...checked.record }, locale: language }), t('account.desktopHostRequired')),
      );
      if (!answer) throw new Error('');
      if (birthdayChanged) {
        // The save stands even when the counter could not be written.
        await recordDesktopProfileBirthdayMutation(today).catch(() => props.onNotify(t('account.preferences.saveFailed')));
      }
      props.replaceProfile(answer);
      // The failure this save replaces is over.
      props.setBanner('');
      props.onAccountChanged();
      props.onNotify(t('account.profileSaved'));
    } catch (failure) {
      props.setBanner(props.failureText(failure, 'account.profileSaveFailed'));
    } finally {
      setSaving(false);
    }
  };

  const changeAvatar = async () => {
    if (avatarBusy) return;
    setAvatarBusy(true);
    props.setBanner('');
    try {
      const answer = (await updateAccountAvatar({ locale: language })) as { cancelled?: unknown; dataUrl?: unknown } | undefined | null;
      if (!answer || answer.cancelled === true) return;
      if (typeof answer.dataUrl === 'string' && answer.dataUrl !== '') props.setAvatar(answer.dataUrl);
      props.onNotify(t('account.avatarSaved'));
    } catch (failure) {
      props.setBanner(props.failureText(failure, 'account.avatarSaveFailed'));
    } finally {
      setAvatarBusy(false);
    }
  };

  const level = Math.min(profile.memberLevel, 3);
  const place = locationLabel(form);
  const coordinateText = (value: string) => {
    const number = value.trim() === '' ? 0 : Number(value);
    return Number.isFinite(number) ? number.toFixed(4) : value;
  };

  return (
    <div className="account-overview">
      <section className="account-card account-profile-card">
        <span className="eyebrow">{t('account.profileEyebrow')}</span>
        <div className="account-profile-head">
          <div className="account-avatar-frame">
            <span className="account-avatar large">{props.avatar ? <img src={props.avatar} alt="" /> : initialOf(name, language)}</span>
            <button type="button" className="account-avatar-edit" aria-label={t('account.avatarChange')} disabled={avatarBusy} onClick={() => void changeAvatar()}>
              <Icon name="edit" size={14} />
            </button>
          </div>
          <div className="account-profile-name">
            <h2>
              <span>{name}</span>
              <span className="account-level" data-level={level}>
                {t(memberLevelKey(profile.memberLevel))}
              </span>
            </h2>
            <p>{contactLine(profile)}</p>
            <button type="button" className="secondary-button account-avatar-change" disabled={avatarBusy} onClick={() => void changeAvatar()}>
              {avatarBusy ? t('account.avatarSaving') : t('account.avatarChange')}
            </button>
          </div>
          <div className="account-balance">
            <small>{t('mine:member.pointsBalance')}</small>
            <strong>{amount(balanceOf(profile))}</strong>
            <span>{t('account.creditsUnit')}</span>
          </div>
        </div>
        <dl className="account-figures">
          <div>
            <dt>{t('account.monthlyCredits')}</dt>
            <dd>{amount(profile.account)}</dd>
          </div>
          <div>
            <dt>{t('account.purchasedCredits')}</dt>
            <dd>{amount(profile.extraAccount)}</dd>
          </div>
          <div>
            <dt>{t('account.membershipExpiry')}</dt>
            <dd>
              {profile.memberExpiredAt ? props.dateText(profile.memberExpiredAt) : t('account.noExpiry')}
              <small>{t(memberLevelKey(profile.memberLevel))}</small>
            </dd>
          </div>
        </dl>
      </section>

      {/* The form's own checks speak in the user's language; the engine's range tooltips would stop the save first. */}
      <form
        className="account-card account-profile-form"
        noValidate
        onSubmit={(event) => {
          event.preventDefault();
          void save();
        }}
      >
        <span className="eyebrow">{t('account.profileFormEyebrow')}</span>
        <h2>{t('common:profile.editTitle')}</h2>
        <p className="account-hint">{t('account.profileFormHint')}</p>
        <label className="account-field">
          <span>{t('common:profile.nickname')}</span>
          <input name="nickname" value={form.nickname} maxLength={50} onChange={(event) => edit({ nickname: event.target.value })} />
        </label>
        <div className="account-field" role="group" aria-label={t('common:profile.gender')}>
          <span>{t('common:profile.gender')}</span>
          <div className="account-toggle-row">
            {[0, 1].map((gender) => (
              <button
                key={gender}
                type="button"
                data-gender={gender}
                className={form.gender === gender ? 'account-toggle selected' : 'account-toggle'}
                aria-pressed={form.gender === gender}
                onClick={() => edit({ gender })}
              >
                {t(gender === 0 ? 'common:profile.male' : 'common:profile.female')}
              </button>
            ))}
          </div>
        </div>
        <label className="account-field">
          <span>{t('common:profile.birthday')}</span>
          <input name="birthLocal" type="datetime-local" value={form.birthLocal} onChange={(event) => edit({ birthLocal: event.target.value })} />
        </label>
        <label className="account-field">
          <span>{t('common:profile.timezone')}</span>
          <input name="birthTimezone" value={form.birthTimezone} onChange={(event) => edit({ birthTimezone: event.target.value })} />
        </label>
        <div className="account-field account-place">
          <span>{t('common:profile.birthplace')}</span>
          <div>
            <strong className="account-place-label">{place || t('account.notSet')}</strong>
            <small>
              {form.birthTimezone} · {coordinateText(form.longitude)}, {coordinateText(form.latitude)}
            </small>
          </div>
          <button type="button" className="secondary-button account-pick-place" onClick={() => setPickerOpen(true)}>
            <Icon name="map" size={16} />
            <span>{t('common:profile.selectRegion')}</span>
          </button>
        </div>
        <div className="account-options">
          <label>
            <input
              type="checkbox"
              name="isTrueSun"
              checked={form.isTrueSun}
              onChange={(event) => edit(event.target.checked ? { isTrueSun: true, isDST: false } : { isTrueSun: false })}
            />
            <span>{t('common:profile.useTrueSun')}</span>
          </label>
          <label>
            <input type="checkbox" name="isDST" checked={form.isDST} disabled={form.isTrueSun} onChange={(event) => edit({ isDST: event.target.checked })} />
            <span>{t('account.dst')}</span>
          </label>
        </div>
        <details className="account-coordinates">
          <summary>{t('account.coordinates')}</summary>
          <label className="account-field">
            <span>{t('common:profile.longitude')}</span>
            <input ref={longitudeInput} name="longitude" type="number" min={-180} max={180} step="any" value={form.longitude} onChange={(event) => edit({ longitude: event.target.value })} />
          </label>
          <label className="account-field">
            <span>{t('common:profile.latitude')}</span>
            <input ref={latitudeInput} name="latitude" type="number" min={-90} max={90} step="any" value={form.latitude} onChange={(event) => edit({ latitude: event.target.value })} />
          </label>
        </details>
        <div className="account-actions">
          <button
            type="button"
            className="secondary-button account-reset"
            disabled={!changed || saving}
            onClick={() => {
              props.setBanner('');
              props.setForm(loaded);
            }}
          >
            {t('account.reset')}
          </button>
          <button type="submit" className="primary-button account-save" disabled={!changed || saving}>
            <Icon name="save" size={16} />
            <span>{saving ? t('account.saving') : t('account.saveProfile')}</span>
          </button>
        </div>
      </form>
      {pickerOpen ? (
        <RegionPickerDialog
          currentLabel={pickerLabel(form)}
          onClose={() => setPickerOpen(false)}
          onConfirm={(chosen) => {
            edit({ ...withPickedPlace(form, chosen) });
            setPickerOpen(false);
          }}
        />
      ) : null}
    </div>
  );
}
