import type { settings as english } from '../en/settings';
import type { Translation } from '../translation';

export const settings: Translation<typeof english> = {
  title: 'Generale',
  subtitle: 'Preferenze personali valide in tutte le organizzazioni.',
  profile: {
    title: 'Profilo',
    description: 'La tua identità in ogni organizzazione.',
    name: 'Nome',
    unnamedUser: 'Utente',
    email: 'Email',
  },
  language: {
    title: 'Lingua',
    description: "La lingua dell'interfaccia e delle email che ricevi.",
    label: "Lingua dell'interfaccia",
  },
  formats: {
    title: 'Formati',
    description: 'Come appaiono date, numeri e importi nella tua lingua. Sono valori di esempio.',
    date: 'Data',
    number: 'Numero',
    amountIn: 'Importo in {currency}',
  },
  appearance: {
    title: 'Aspetto',
    description: 'Scegli come appare Quarlent per il tuo account su questo dispositivo.',
    mode: 'Modalità',
    modes: {
      system: 'Sistema',
      light: 'Chiaro',
      dark: 'Scuro',
    },
    package: 'Pacchetto del tema',
    applied: '{package} · {mode}',
    followingSystem: 'Segue il sistema',
    preview: '{package} · {mode}',
    sample: {
      title: 'Riconciliazione dei pagamenti',
      label: 'Anteprima',
      value: 'Transazioni riconciliate',
      action: 'Vedi risultato →',
    },
    reset: "Ripristina l'aspetto",
    storageFailed: "L'aspetto è cambiato, ma non è stato possibile salvarlo su questo dispositivo. Potrebbe tornare com'era al ricaricamento.",
    advanced: 'Opzioni avanzate',
    separate: 'Usa pacchetti diversi per chiaro e scuro',
    unifyHint: 'Disattivandolo, il pacchetto attivo si applica a entrambe le modalità.',
    separateHint: 'Ogni modalità usa il proprio pacchetto, anche quando segue il sistema.',
    lightPackage: 'Tema chiaro',
    darkPackage: 'Tema scuro',
    packages: {
      classic: 'Quarlent Classic',
      graphite: 'Quarlent Graphite',
    },
  },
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
