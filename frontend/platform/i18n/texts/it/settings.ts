import type { settings as english } from '../en/settings';
import type { Translation } from '../translation';

export const settings: Translation<typeof english> = {
  languageSaveFailed: 'Impossibile cambiare la lingua. La lingua precedente resta attiva.',
  notifications: {
    open: 'Apri Quarlent per vedere la risposta.',
    denied: 'Questo dispositivo non ha consentito le notifiche. Il controllo resta disattivato finché il permesso di sistema non viene concesso.',
    headings: {
      completed: 'Fatto',
      failed: 'Impossibile completare',
      decision: 'Serve una tua decisione',
      scheduledFinished: 'Attività completata',
      scheduledFailed: 'Attività interrotta',
    },
    bodies: {
      scheduledFinishedPlain: "Un'attività pianificata è terminata",
      scheduledFailedPlain: "Un'attività pianificata non è stata completata",
      scheduledDecisionPlain: "Un'attività pianificata richiede una tua decisione",
    },
    offer: {
      title: "L'agente sta ancora lavorando",
      body: 'Possiamo avvisarti quando finisce o quando serve una decisione.',
      enable: 'Attiva gli avvisi',
      dismiss: 'Non ora',
    },
  },
};
