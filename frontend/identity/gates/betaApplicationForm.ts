// The closed-beta application as it is sent, and its check before sending: the server applies the
// same check and refuses what fails it. The module imports nothing, so that the fake server can run
// the same check outside a page.

export type ContactType = 'email' | 'phone';

export interface BetaApplicationForm {
  organizationName: string;
  interest: string;
  contactType: ContactType | null;
  contactValue: string | null;
}

export const ORGANIZATION_NAME_LENGTH = { min: 2, max: 120 } as const;
export const INTEREST_LENGTH = { min: 20, max: 1_500 } as const;
export const CONTACT_VALUE_MAX_LENGTH = 150;

export const CONTACT_EMAIL_PATTERN =
  /^(?:[A-Za-z0-9_'+-]+\.)*[A-Za-z0-9_'+-]*[A-Za-z0-9_+-]@(?:[A-Za-z0-9][A-Za-z0-9-]*\.)+[A-Za-z]{2,}$/;
export const CONTACT_PHONE_PATTERN = /^\+[1-9][0-9 ()-]{6,24}$/;

export const INVALID_CONTACT_MESSAGE = 'Invalid contact details';

export type BetaApplicationCheck =
  | { ok: true; form: BetaApplicationForm }
  | { ok: false; field: keyof BetaApplicationForm; message: string };

function lengthWithin(text: string, { min, max }: { min: number; max: number }): boolean {
  return text.length >= min && text.length <= max;
}

function contactMatches(type: ContactType, value: string): boolean {
  return (type === 'email' ? CONTACT_EMAIL_PATTERN : CONTACT_PHONE_PATTERN).test(value);
}

/**
 * The values as they are sent (texts trimmed, an empty contact value as null), or the first field
 * that fails. Takes any object, so that the fake server can check a request body the same way.
 */
export function checkBetaApplication(values: unknown): BetaApplicationCheck {
  const fields: Partial<Record<string, unknown>> = typeof values === 'object' && values !== null ? values : {};
  const organizationName = typeof fields.organizationName === 'string' ? fields.organizationName.trim() : '';
  if (!lengthWithin(organizationName, ORGANIZATION_NAME_LENGTH)) {
    return { ok: false, field: 'organizationName', message: 'Invalid organization name' };
  }
  const interest = typeof fields.interest === 'string' ? fields.interest.trim() : '';
  if (!lengthWithin(interest, INTEREST_LENGTH)) return { ok: false, field: 'interest', message: 'Invalid interest' };

  const { contactType: type } = fields;
  if (type !== undefined && type !== null && type !== 'email' && type !== 'phone') {
    return { ok: false, field: 'contactType', message: 'Invalid contact type' };
  }
  const contactType = type ?? null;
  const given = fields.contactValue;
  if (given !== undefined && given !== null && typeof given !== 'string') return { ok: false, field: 'contactValue', message: INVALID_CONTACT_MESSAGE };
  const trimmed = (given ?? '').trim();
  const contactValue = trimmed === '' ? null : trimmed;
  const contactValid =
    contactValue === null
      ? contactType === null
      : contactType !== null && contactValue.length <= CONTACT_VALUE_MAX_LENGTH && contactMatches(contactType, contactValue);
  if (!contactValid) return { ok: false, field: 'contactValue', message: INVALID_CONTACT_MESSAGE };
  return { ok: true, form: { organizationName, interest, contactType, contactValue } };
}
