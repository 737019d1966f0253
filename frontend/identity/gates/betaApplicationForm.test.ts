import { describe, expect, it } from 'vitest';
import { checkBetaApplication } from './betaApplicationForm';

const GOOD = {
  organizationName: 'Northwind Finance',
  interest: 'Reconcile card settlements every day.',
  contactType: null,
  contactValue: '',
};
const interestOf = (length: number) => `  ${'x'.repeat(length)}  `;

describe('the closed-beta application check', () => {
  it.each([
    { name: 'an interest of 19 characters after trimming', change: { interest: interestOf(19) }, fails: 'interest' },
    { name: 'an interest of 20 characters after trimming', change: { interest: interestOf(20) }, fails: null },
    { name: 'an interest of 1,501 characters', change: { interest: 'x'.repeat(1_501) }, fails: 'interest' },
    { name: 'an organization of 1 character', change: { organizationName: ' A ' }, fails: 'organizationName' },
    { name: 'an organization of 2 characters', change: { organizationName: 'AB' }, fails: null },
    { name: 'an organization of 120 characters', change: { organizationName: 'o'.repeat(120) }, fails: null },
    { name: 'an organization of 121 characters', change: { organizationName: 'o'.repeat(121) }, fails: 'organizationName' },
    { name: 'a phone with "+" and grouped digits', change: { contactType: 'phone', contactValue: '+57 300 123 4567' }, fails: null },
    { name: 'the same phone without "+"', change: { contactType: 'phone', contactValue: '57 300 123 4567' }, fails: 'contactValue' },
    { name: 'a phone starting with "+0"', change: { contactType: 'phone', contactValue: '+0 300 123 4567' }, fails: 'contactValue' },
    { name: 'a phone of letters', change: { contactType: 'phone', contactValue: '+57 call me' }, fails: 'contactValue' },
    { name: 'a contact value without a type', change: { contactType: null, contactValue: 'ada@example.com' }, fails: 'contactValue' },
    { name: 'a contact type without a value', change: { contactType: 'email', contactValue: '   ' }, fails: 'contactValue' },
    { name: 'an unknown contact type', change: { contactType: 'fax', contactValue: '+57 300 123 4567' }, fails: 'contactType' },
    { name: 'a plain e-mail', change: { contactType: 'email', contactValue: 'ada@example.com' }, fails: null },
    { name: "an e-mail with dots, ' and +", change: { contactType: 'email', contactValue: "o'neil.ada+beta@mail.example.co" }, fails: null },
    { name: 'an e-mail ending its local part in a dot', change: { contactType: 'email', contactValue: 'ada.@example.com' }, fails: 'contactValue' },
    { name: "an e-mail ending its local part in '", change: { contactType: 'email', contactValue: "ada'@example.com" }, fails: 'contactValue' },
    { name: 'an e-mail without a top-level domain', change: { contactType: 'email', contactValue: 'ada@localhost' }, fails: 'contactValue' },
    { name: 'an e-mail with a one-letter top-level domain', change: { contactType: 'email', contactValue: 'ada@example.c' }, fails: 'contactValue' },
    { name: 'an e-mail whose domain starts with "-"', change: { contactType: 'email', contactValue: 'ada@-example.com' }, fails: 'contactValue' },
    { name: 'an e-mail of 151 characters', change: { contactType: 'email', contactValue: `${'a'.repeat(139)}@example.com` }, fails: 'contactValue' },
    { name: 'a phone given for the e-mail type', change: { contactType: 'email', contactValue: '+57 300 123 4567' }, fails: 'contactValue' },
  ])('$name', ({ change, fails }) => {
    const check = checkBetaApplication({ ...GOOD, ...change });
    expect(check.ok ? null : check.field).toBe(fails);
    if (!check.ok && check.field === 'contactValue') expect(check.message).toBe('Invalid contact details');
  });

  it('sends trimmed texts and an empty contact value as null', () => {
    expect(checkBetaApplication({ organizationName: '  Acme  ', interest: ` ${'i'.repeat(25)} `, contactType: 'phone', contactValue: ' +44 20 7946 0958 ' })).toEqual({
      ok: true,
      form: { organizationName: 'Acme', interest: 'i'.repeat(25), contactType: 'phone', contactValue: '+44 20 7946 0958' },
    });
    expect(checkBetaApplication({ ...GOOD, contactValue: '   ' })).toEqual({ ok: true, form: { ...GOOD, interest: GOOD.interest, contactValue: null } });
  });
});
